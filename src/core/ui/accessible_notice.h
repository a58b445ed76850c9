#pragma once

#include <QString>

#include <functional>

class QWidget;

// A box that shows short messages, as assistive technology meets it: a notification whose
// name is the message, which screen readers read out when it appears although the focus
// stays where it is. The box's own children (icon, label) stay out of the tree, so the
// message is not heard twice.
namespace AccessibleNotice {

// Makes box such a notification. Call it first in the box's constructor, before anything asks
// for the box's accessible interface, which Qt keeps once made.
void install(QWidget *box);

// Shows box with message and has it announced once: a box that appears is announced by
// showing; one already on show is announced again for its new message. Hiding is silent.
void show(QWidget *box, const QString &message);

// Tells a screen reader that the box on show now says text, where Qt's accessibility bridge
// does not pass a notification on by itself.
using Announcer = std::function<void(QWidget *box, const QString &text)>;

// The announcer hears every announcement at the moment Qt reports it, with the box and its
// message; none is set at first. An empty one removes it.
void setAnnouncer(Announcer announcer);

} // namespace AccessibleNotice
