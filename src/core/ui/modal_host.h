#pragma once

#include "core/ui/modal_content.h"

#include <QCoroTask>
#include <QList>

#include <optional>

class QWidget;

// Sheets and dialogs inside the opener's window. Each takes ownership of its content and
// gives the content's result: true or false when the content closed itself with it, none
// when the user dismissed it or the window went away. A sheet and a dialog are dismissed
// with Esc; a sheet also with a click on the scrim or by dragging it down, a dialog with a
// click outside it where outsideClick allows. While one is open the keyboard is its own: no
// shortcut of the window beneath fires. The keyboard focus goes back to the opener.
namespace ModalHost {

enum class OutsideClick { Dismisses, Ignored };

// Slides up from the bottom edge, as wide as the window up to a limit and as tall as the
// content up to the window's height.
QCoro::Task<std::optional<bool>> showSheet(QWidget *opener, ModalContent *content);

// Centred, at most 380 wide and 20 from every edge of the window.
QCoro::Task<std::optional<bool>> showDialog(QWidget *opener, ModalContent *content,
                                            OutsideClick outsideClick = OutsideClick::Dismisses);

// The contents of the sheets and dialogs open now whose opener is widget or lies inside it.
QList<ModalContent *> openFrom(const QWidget *widget);

// For a view about to replace what a sheet or dialog stands on: while one opened from widget
// or from inside it is open, gives true and has receiver's then called as each of them closes
// (once per modal, however often asked); otherwise gives false.
template<typename Receiver>
bool callWhenClosed(const QWidget *widget, Receiver *receiver, void (Receiver::*then)())
{
    const QList<ModalContent *> open = openFrom(widget);
    for (ModalContent *content : open)
        QObject::connect(content, &ModalContent::closed, receiver, then, Qt::UniqueConnection);
    return !open.isEmpty();
}

} // namespace ModalHost
