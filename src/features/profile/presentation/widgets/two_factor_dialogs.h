#pragma once

#include <QCoroTask>

#include <optional>

class AppScope;
class QWidget;

// Turns two-factor authentication on for the signed-in account: true once it is on and the
// user is done with the recovery codes, false when the user cancelled. A click outside the
// dialog does nothing, so a stray click cannot lose a half-done setup.
QCoro::Task<std::optional<bool>> showTwoFactorSetupDialog(QWidget *opener, AppScope &scope);

// Turns it off with a current code or a recovery code: true once it is off, false when the
// user cancelled, none when the user dismissed the dialog.
QCoro::Task<std::optional<bool>> showTwoFactorDisableDialog(QWidget *opener, AppScope &scope);

// Replaces the recovery codes for a current code from the authenticator app: true once the new
// ones were shown and the user is done with them, false when the user cancelled. As in the
// setup, a click outside does nothing and Esc cancels only where cancel can be pressed: once
// made, the new codes are the only ones that work.
QCoro::Task<std::optional<bool>> showNewRecoveryCodesDialog(QWidget *opener, AppScope &scope);
