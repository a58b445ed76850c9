#pragma once

#include <QWidget>

#include <optional>

class ModalContent;
class QScrollArea;

enum class ModalForm { Sheet, Dialog };

// The surface a modal's content sits on: a sheet with rounded top corners that can be dragged
// down, or a dialog rounded all round. The content scrolls when the panel is shorter than it.
// Screen readers meet it as a dialog named after the content's title.
class ModalPanel : public QWidget
{
    Q_OBJECT

public:
    ModalPanel(ModalContent *content, ModalForm form, QWidget *parent = nullptr);

    // The height the content asks for at a width.
    int contentHeightForWidth(int width) const;

signals:
    // A sheet dragged down by distance pixels from where the drag began.
    void dragged(int distance);
    void dragReleased(int distance);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int dragDistance(const QMouseEvent *event) const;

    ModalContent *m_content;
    ModalForm m_form;
    QScrollArea *m_scroll;
    std::optional<qreal> m_dragStart;
};
