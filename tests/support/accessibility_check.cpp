/*
 * Checks a Qt widget window the way a screen reader would meet it. Creating an AccessibilityCheck
 * switches the platform's accessibility on and installs a static handler that records the name of
 * each notification or alert shown while the check lives; problemsIn then walks the window's
 * accessible tree with TreeWalk and returns one line per problem. The walk reports unnamed
 * controls, notifications and progress bars, private-use characters in any text, progress bars not
 * marked busy, named notifications never heard being shown, and visible sibling controls sharing a
 * name. A single global pointer ties the handler to the one live check.
 */
#include "accessibility_check.h"

#include "core/ui/accessible_notice.h"

#include <QAccessible>
#include <QHash>
#include <QMetaEnum>
#include <QWidget>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <stdexcept>

namespace {

// The handler Qt calls is a plain function, so it reaches the live check through this pointer.
AccessibilityCheck *listening = nullptr;

bool isControl(const QAccessibleInterface *node)
{
    switch (node->role()) {
    case QAccessible::Button:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::ButtonMenu:
    case QAccessible::CheckBox:
    case QAccessible::ComboBox:
    case QAccessible::Dial:
    case QAccessible::EditableText:
    case QAccessible::HotkeyField:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::RadioButton:
    case QAccessible::ScrollBar:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
        return true;
    default:
        // Whatever takes the keyboard focus is something the user lands on.
        return node->state().focusable;
    }
}

bool isNotification(const QAccessibleInterface *node)
{
    return node->role() == QAccessible::Notification || node->role() == QAccessible::AlertMessage;
}

bool needsName(const QAccessibleInterface *node)
{
    return isControl(node) || isNotification(node) || node->role() == QAccessible::ProgressBar;
}

// The Basic Multilingual Plane's private-use area and the two supplementary ones.
bool isPrivateUse(char32_t code)
{
    // U+E000 to U+F8FF, plus everything from U+F0000 up, which covers planes 15 and 16.
    return (code >= 0xE000 && code <= 0xF8FF) || code >= 0xF0000;
}

bool hasPrivateUseCharacter(const QString &text)
{
    const QList<uint> codes = text.toUcs4();
    return std::any_of(codes.cbegin(), codes.cend(), isPrivateUse);
}

// The text with each private-use character spelled as its code point, which a log can show.
QString spelled(const QString &text)
{
    QString result;
    for (const char32_t code : text.toUcs4()) {
        if (isPrivateUse(code))
            result += QStringLiteral("\\u{%1}").arg(quint32(code), 0, 16);
        else
            result += QString::fromUcs4(&code, 1);
    }
    return result;
}

QString roleName(QAccessible::Role role)
{
    const char *name = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    // A role value without a named enumerator falls back to its number.
    return name ? QString::fromLatin1(name) : QString::number(role);
}

// How a problem names the element: its role, its name and the widget behind it.
QString describe(QAccessibleInterface *node)
{
    QString description = roleName(node->role());
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty())
        description += QStringLiteral(" \"%1\"").arg(name);
    if (const QObject *object = node->object()) {
        // After the role and any quoted name, the class and, when set, the object name follow in
        // parentheses.
        description += QStringLiteral(" (%1").arg(QString::fromLatin1(object->metaObject()->className()));
        if (!object->objectName().isEmpty())
            description += QStringLiteral(" %1").arg(object->objectName());
        description += QLatin1Char(')');
    }
    return description;
}

QStringList textsOf(QAccessibleInterface *node)
{
    QStringList texts;
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        texts.append(node->text(kind));
    // A node with a text interface also gives its full contents, from character 0 to its character
    // count.
    if (QAccessibleTextInterface *text = node->textInterface())
        texts.append(text->text(0, text->characterCount()));
    return texts;
}

class TreeWalk
{
public:
    explicit TreeWalk(const QStringList &announcements)
        : m_announcements(announcements)
    {
    }

    void visit(QAccessibleInterface *node)
    {
        // An invisible node is skipped with its whole subtree, since the return comes before the
        // children are visited.
        if (node->state().invisible)
            return;
        const QString name = node->text(QAccessible::Name);
        // Trimmed, so a name made only of spaces counts as none.
        if (needsName(node) && name.trimmed().isEmpty())
            report(node, QStringLiteral("has no name"));
        for (const QString &text : textsOf(node)) {
            if (hasPrivateUseCharacter(text)) {
                report(node, QStringLiteral("reads out an icon font's private-use character in \"%1\"").arg(spelled(text)));
                // One report per node, however many of its texts carry such a character.
                break;
            }
        }
        if (node->role() == QAccessible::ProgressBar && !node->state().busy)
            report(node, QStringLiteral("shows progress without being busy"));
        // Only named notifications are checked, against the names the handler recorded when they
        // were shown.
        if (isNotification(node) && !name.isEmpty() && !m_announcements.contains(name))
            report(node, QStringLiteral("is a message on show that was never announced"));

        // Duplicates are sought among direct children only; the first named visible control is
        // kept and each later one with its name is reported against it.
        QHash<QString, QAccessibleInterface *> controlsByName;
        for (int index = 0; index < node->childCount(); ++index) {
            QAccessibleInterface *child = node->child(index);
            // A null child is skipped and not recursed into.
            if (!child)
                continue;
            const QString childName = child->text(QAccessible::Name);
            if (!child->state().invisible && isControl(child) && !childName.isEmpty()) {
                if (QAccessibleInterface *namesake = controlsByName.value(childName))
                    report(child, QStringLiteral("shares its name with its sibling %1").arg(describe(namesake)));
                else
                    controlsByName.insert(childName, child);
            }
            visit(child);
        }
    }

    QStringList problems() const { return m_problems; }

private:
    void report(QAccessibleInterface *node, const QString &problem)
    {
        m_problems.append(describe(node) + QLatin1Char(' ') + problem);
    }

    // Refers to the check's list, so the walk must not outlive it; problemsIn keeps it local.
    const QStringList &m_announcements;
    QStringList m_problems;
};

} // namespace

AccessibilityCheck::AccessibilityCheck()
{
    if (listening)
        throw std::logic_error("only one accessibility check may listen at a time");
    listening = this;
    // Qt hands out events only while the platform's accessibility is active, as it is when a
    // screen reader runs; the offscreen platform has it, but nothing there switches it on.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform)
        throw std::logic_error("this platform has no accessibility");
    platform->setActive(true);
    QAccessible::installUpdateHandler(&AccessibilityCheck::hear);
    // Texts passed to AccessibleNotice's announcer are collected in m_announcerHeard, apart from
    // the shown-notification names that problemsIn compares.
    AccessibleNotice::setAnnouncer([this](QWidget *, const QString &text) { m_announcerHeard.append(text); });
}

AccessibilityCheck::~AccessibilityCheck()
{
    // Undoes the constructor's steps and clears the pointer, so a new check can be created
    // afterwards.
    AccessibleNotice::setAnnouncer({});
    QAccessible::installUpdateHandler(nullptr);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    listening = nullptr;
}

QStringList AccessibilityCheck::problemsIn(QWidget *window) const
{
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        return {QStringLiteral("the window has no accessible interface")};
    TreeWalk walk(m_announcements);
    walk.visit(root);
    return walk.problems();
}

void AccessibilityCheck::hear(QAccessibleEvent *event)
{
    // Screen readers speak a notification when it starts showing; it ending is not news.
    if (!listening || event->type() != QAccessible::ObjectShow)
        return;
    QAccessibleInterface *node = event->accessibleInterface();
    if (node && isNotification(node))
        listening->m_announcements.append(node->text(QAccessible::Name));
}
