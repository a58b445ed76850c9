/*
 * Shows messages as a hidden-by-default child of a window. display() sets the label, places the
 * host, announces the text, raises it and starts the single-shot timer. On timeout, showNext()
 * displays the next queued text, or hides and clears the host when none is left. Because the host
 * filters the window's events, it follows resizes and stays above children added later. of()
 * reuses the window's existing host or creates one on first use.
 */
#include "core/ui/transient_message_host.h"

#include "core/theme/theme_properties.h"
#include "core/ui/accessible_notice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int windowMargin = 24;
constexpr int largestWidth = 560;

} // namespace

TransientMessageHost::TransientMessageHost(QWidget *window, std::chrono::milliseconds duration)
    : QWidget(window)
    , m_label(new QLabel(this))
{
    AccessibleNotice::install(this);
    setObjectName(QStringLiteral("transientMessageHost"));
    // The message stands out in the inverse colours of the theme, as a tooltip does.
    ThemeProperties::setThemeRole(this, "transientMessage");
    setAttribute(Qt::WA_StyledBackground);
    m_label->setObjectName(QStringLiteral("transientMessage"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    ThemeProperties::setTextStyle(m_label, TextStyle::BodyMedium);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_label);

    m_timer.setSingleShot(true);
    m_timer.setInterval(duration);
    connect(&m_timer, &QTimer::timeout, this, &TransientMessageHost::showNext);

    window->installEventFilter(this);
    // Stays hidden until the first message, so an empty box never covers the window.
    hide();
}

TransientMessageHost *TransientMessageHost::of(const QWidget *widget)
{
    QWidget *window = widget->window();
    // Only direct children are searched; that is where the constructor places itself, as the
    // window's child.
    if (auto *host = window->findChild<TransientMessageHost *>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new TransientMessageHost(window);
}

void TransientMessageHost::showReplacing(const QString &text)
{
    // display() restarts the timer, so whatever time the current message had left is dropped,
    // while the queue stays as it was.
    display(text);
}

void TransientMessageHost::enqueue(const QString &text)
{
    // A running timer means a message is on show; with none on show, the text appears at once
    // instead of waiting in the queue.
    if (m_timer.isActive())
        m_pending.enqueue(text);
    else
        display(text);
}

QString TransientMessageHost::currentMessage() const
{
    // After the last timeout the timer is inactive, so the text left in the label does not count
    // as a message on show.
    return m_timer.isActive() ? m_label->text() : QString();
}

bool TransientMessageHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
            placeAtBottom();
            break;
        case QEvent::ChildAdded:
            // A screen added to the window later would otherwise cover the message.
            raise();
            break;
        default:
            break;
        }
    }
    // The base result (false) lets every event go on to the window itself.
    return QWidget::eventFilter(watched, event);
}

void TransientMessageHost::showNext()
{
    if (m_pending.isEmpty()) {
        hide();
        m_label->clear();
        return;
    }
    display(m_pending.dequeue());
}

void TransientMessageHost::display(const QString &text)
{
    m_label->setText(text);
    placeAtBottom();
    // Screen readers hear the message although the focus stays where it is.
    AccessibleNotice::show(this, text);
    raise();
    m_timer.start();
}

void TransientMessageHost::placeAtBottom()
{
    const QWidget *window = parentWidget();
    const int available = window->width() - 2 * windowMargin;
    // In a 400-pixel window, available is 352, so a hint of 500 gives a width of 352. Windows
    // narrower than 48 pixels give a negative value, which is clamped to 0.
    const int width = std::max(0, std::min({available, largestWidth, sizeHint().width()}));
    // With word wrap, the height is the wrapped text's height at that width, not at the hint's
    // width.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    // Centred horizontally, with its bottom edge 24 pixels above the window's.
    setGeometry((window->width() - width) / 2, window->height() - windowMargin - height, width, height);
}
