#include "core/ui/modal_panel.h"

#include "core/theme/current_theme.h"
#include "core/ui/modal_content.h"
#include "core/ui/scroll_area_name.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr qreal cornerRadius = 24;

// Assistive technology announces the panel as a dialog, as it does a QDialog; its name is the
// panel's accessible name, the content's title.
QAccessibleInterface *accessibleModalPanel(const QString &, QObject *object)
{
    if (auto *panel = qobject_cast<ModalPanel *>(object))
        return new QAccessibleWidget(panel, QAccessible::Dialog);
    return nullptr;
}

} // namespace

ModalPanel::ModalPanel(ModalContent *content, ModalForm form, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_form(form)
    , m_scroll(new QScrollArea(this))
{
    [[maybe_unused]] static const bool accessibleInstalled = (QAccessible::installFactory(accessibleModalPanel), true);

    setObjectName(QStringLiteral("modalPanel"));
    setAccessibleName(content->title());
    nameScrollArea(m_scroll, content->title());
    connect(content, &ModalContent::titleChanged, this, [this](const QString &title) {
        setAccessibleName(title);
        nameScrollArea(m_scroll, title);
    });

    m_scroll->setObjectName(QStringLiteral("modalScrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(content);
    // The panel paints the surface with its rounded corners; the scroll area would fill the
    // content's whole rectangle over them.
    content->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

int ModalPanel::contentHeightForWidth(int width) const
{
    const int wanted =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    return std::max(wanted, m_content->minimumHeight());
}

void ModalPanel::paintEvent(QPaintEvent *)
{
    QPainterPath shape;
    // A sheet's lower corners lie beyond the window's edge, so only its top is rounded.
    const QRectF area = m_form == ModalForm::Sheet ? QRectF(rect()).adjusted(0, 0, 0, cornerRadius) : QRectF(rect());
    shape.addRoundedRect(area, cornerRadius, cornerRadius);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, appColors().surface);
}

void ModalPanel::mousePressEvent(QMouseEvent *event)
{
    // Accepted whatever the form: a press on the panel is never one on the scrim beneath it.
    event->accept();
    if (m_form == ModalForm::Sheet && event->button() == Qt::LeftButton)
        m_dragStart = event->globalPosition().y();
}

void ModalPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragStart)
        emit dragged(dragDistance(event));
}

void ModalPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragStart || event->button() != Qt::LeftButton)
        return;
    const int distance = dragDistance(event);
    m_dragStart.reset();
    emit dragReleased(distance);
}

int ModalPanel::dragDistance(const QMouseEvent *event) const
{
    return std::max(0, qRound(event->globalPosition().y() - *m_dragStart));
}
