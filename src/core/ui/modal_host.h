#pragma once

#include <QCoroTask>

#include <optional>

class ModalContent;
class QWidget;

// Sheets and dialogs inside the opener's window. Each takes ownership of its content and
// gives the content's result: true or false when the content closed itself with it, none
// when the user dismissed it or the window went away. A sheet and a dialog are dismissed
// with Esc; a sheet also with a click on the scrim or by dragging it down, a dialog with a
// click outside it where outsideClick allows. The keyboard focus goes back to the opener.
namespace ModalHost {

enum class OutsideClick { Dismisses, Ignored };

// Slides up from the bottom edge, as wide as the window up to a limit and as tall as the
// content up to the window's height.
QCoro::Task<std::optional<bool>> showSheet(QWidget *opener, ModalContent *content);

// Centred, at most 380 wide and 20 from every edge of the window.
QCoro::Task<std::optional<bool>> showDialog(QWidget *opener, ModalContent *content,
                                            OutsideClick outsideClick = OutsideClick::Dismisses);

} // namespace ModalHost
