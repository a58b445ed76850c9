#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAccessibleEvent;
class QWidget;

// What a screen reader's user meets in a window, checked the way they meet it: through the
// accessibility tree, not the widgets. While a check lives it also hears what screen readers
// are told to announce, so it must be made before the messages it is to judge appear; only
// one may live at a time.
//
// A window passes when, among everything shown:
// - every control (button, field, switch, list, scroll bar...) and every progress indicator
//   has a name, and a progress indicator on show is busy;
// - no two controls side by side share a name;
// - no name, description, value or text holds a private-use character, which an icon font
//   draws as a picture and a screen reader spells out as gibberish;
// - every message on show (a notification) was announced.
class AccessibilityCheck
{
public:
    AccessibilityCheck();
    ~AccessibilityCheck();
    AccessibilityCheck(const AccessibilityCheck &) = delete;
    AccessibilityCheck &operator=(const AccessibilityCheck &) = delete;

    // One readable line per problem; empty when the window passes.
    QStringList problemsIn(QWidget *window) const;

    // The messages announced since the check began or was last cleared, in order: each time a
    // notification appeared, or appeared again with a new message.
    QStringList announcements() const { return m_announcements; }
    // The messages handed to the announcer that passes them to screen readers where Qt does
    // not (AccessibleNotice::setAnnouncer), in order: the same as announcements() when each
    // reached it once, at the moment Qt reported it.
    QStringList announcerHeard() const { return m_announcerHeard; }
    void clearAnnouncements()
    {
        m_announcements.clear();
        m_announcerHeard.clear();
    }

private:
    static void hear(QAccessibleEvent *event);

    QStringList m_announcements;
    QStringList m_announcerHeard;
};

// Fails the running test, listing every problem the check finds in the window.
#define VERIFY_ACCESSIBLE(check, window)                                                                   \
    do {                                                                                                  \
        const QStringList accessibilityProblems = (check).problemsIn(window);                            \
        QVERIFY2(accessibilityProblems.isEmpty(),                                                         \
                 qPrintable(QStringLiteral("\n  ") + accessibilityProblems.join(QStringLiteral("\n  ")))); \
    } while (false)
