#pragma once

#include <QIcon>
#include <QWidget>

// A decorative icon at a fixed size, drawn from an Icons::icon() so it follows theme changes.
// Not focusable and hidden from screen readers: the text beside it says what it means.
class IconView : public QWidget
{
    Q_OBJECT

public:
    IconView(const QIcon &icon, int size, QWidget *parent = nullptr);

    void setIcon(const QIcon &icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
};
