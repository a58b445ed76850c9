#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ErrorBanner;

// Shows the form's control busy or free again; a control that is gone is left alone.
using BusySwitch = std::function<void(bool busy)>;
using SubmitOperation = std::function<QCoro::Task<>()>;

// A field of the form as the request knows it, for a refusal that says what is wrong with the
// member the field is sent as.
struct RequestField
{
    QString member;
    // Takes the keyboard focus when the refusal names it.
    QPointer<QWidget> field;
    // Shows the service's message where the field shows its own checks' messages.
    std::function<void(const QString &message)> showMessage;
};
using RequestFields = QList<RequestField>;

// What every form does once its fields are valid: takes the keyboard focus from the form,
// keeps its control busy while the operation runs, and shows an ApiException's message in
// place of the window's current transient message. Any other failure is rethrown once the
// button is free again. Nothing is touched on a form that is gone when the operation ends.
//
// A refusal that names members of fields shows each one's message under its field and puts the
// focus on the first of them; only what it says beyond those messages is shown as the form's
// general message.
//
// Gives true when the operation succeeded and the form still exists.
QCoro::Task<bool> submitWhileBusy(QWidget *form, BusySwitch setBusy, SubmitOperation operation,
                                  RequestFields fields = {});

// The same for a form with its own error banner, such as a sheet's or a dialog's, except that
// the keyboard focus stays where the user left it: the banner is emptied in the same redraw as
// the control turns busy, and a failure shows in it, an ApiException's message or else
// fallback, and gives the focus to fieldToFix, the field the user is to correct, unless the
// refusal names one of the fields. No failure goes further.
QCoro::Task<bool> submitWhileBusy(QWidget *form, BusySwitch setBusy, ErrorBanner *banner, QWidget *fieldToFix,
                                  QString fallback, SubmitOperation operation, RequestFields fields = {});
