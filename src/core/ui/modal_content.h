#pragma once

#include <QString>
#include <QWidget>

#include <optional>

// The body of a bottom sheet or a centred dialog (see ModalHost). It closes its modal itself
// with a result through finish(); the user's dismissal (a click outside, Esc, dragging a sheet
// down) closes it without one. Whichever comes first decides: a result that arrives after the
// modal has closed, such as a request still running when the user gave up, changes nothing.
class ModalContent : public QWidget
{
    Q_OBJECT

public:
    explicit ModalContent(QWidget *parent = nullptr);

    // What screen readers announce the modal as. The content shows it where its design wants.
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    bool isOpen() const { return m_open; }
    // Closes the modal with a result, if it is still open.
    void finish(bool result);
    // Closes the modal without a result, if it is still open.
    void dismiss();

signals:
    void titleChanged(const QString &title);
    // Once per modal: the result, or none when it was dismissed.
    void closed(std::optional<bool> result);

private:
    void settle(std::optional<bool> result);

    QString m_title;
    bool m_open = true;
};
