/*
 * Paints its icon scaled into the whole widget. The empty accessible name and mouse transparency
 * leave naming and clicks to the widgets around it.
 */
#include "core/ui/icon_view.h"

#include <QPainter>

IconView::IconView(const QIcon &icon, int size, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
{
    setFixedSize(size, size);
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconView::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void IconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_icon.paint(&painter, rect());
}
