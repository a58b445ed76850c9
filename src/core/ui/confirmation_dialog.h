#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

// Asks in a dialog over the opener's window whether to go ahead: true only when the user
// pressed confirm; cancel, Esc and a click outside the dialog are no.
QCoro::Task<bool> confirm(QWidget *opener, QString title, QString text, QString cancelLabel, QString confirmLabel);
