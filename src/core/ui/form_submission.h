#pragma once

#include <QCoroTask>

#include <functional>

class LoadingButton;
class QWidget;

// What every form does once its fields are valid: takes the keyboard focus from the form,
// keeps its button busy while the operation runs, and shows an ApiException's message in
// place of the window's current transient message. Any other failure is rethrown once the
// button is free again. Nothing is touched on a form that is gone when the operation ends.
//
// Gives true when the operation succeeded and the form still exists.
QCoro::Task<bool> submitWhileBusy(QWidget *form, LoadingButton *button, std::function<QCoro::Task<>()> operation);
