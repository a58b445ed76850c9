#include "core/ui/accessible_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace {

constexpr char noticeProperty[] = "accessibleNotice";

AccessibleNotice::Announcer &installedAnnouncer()
{
    static AccessibleNotice::Announcer installed;
    return installed;
}

void tellAnnouncer(QWidget *box)
{
    if (installedAnnouncer())
        installedAnnouncer()(box, box->accessibleName());
}

// Orca speaks an object of role notification when it starts showing (AT-SPI's
// state-changed:showing); the widget's accessible name is what it says.
class NoticeAccessible : public QAccessibleWidget
{
public:
    explicit NoticeAccessible(QWidget *box)
        : QAccessibleWidget(box, QAccessible::Notification)
    {
    }

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

QAccessibleInterface *accessibleNotice(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(noticeProperty).toBool())
        return new NoticeAccessible(widget);
    return nullptr;
}

// Qt reports a widget appearing with its show event, also when it appears because its page or
// window does; spontaneous ones (a window restored) it leaves out, and so does the announcer.
class ShowListener : public QObject
{
public:
    explicit ShowListener(QWidget *box)
        : QObject(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            tellAnnouncer(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void AccessibleNotice::install(QWidget *box)
{
    [[maybe_unused]] static const bool factoryInstalled = (QAccessible::installFactory(accessibleNotice), true);
    box->setProperty(noticeProperty, true);
    new ShowListener(box);
}

void AccessibleNotice::show(QWidget *box, const QString &message)
{
    const bool alreadyShown = box->isVisible();
    box->setAccessibleName(message);
    // Qt reports a widget that appears by itself.
    box->show();
    if (alreadyShown) {
        QAccessibleEvent shownAgain(box, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shownAgain);
        tellAnnouncer(box);
    }
}

void AccessibleNotice::setAnnouncer(Announcer announcer)
{
    installedAnnouncer() = std::move(announcer);
}
