#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class AppScope;
class QWidget;

// The profile's edit sheets, opened over the opener's window. Each sends one request through
// ProfileController and gives true when it succeeded, or no result when the user dismissed the
// sheet (never false). Failures show inside the sheet; the opener confirms a success itself.
// Each is defined beside its sheet.

// The display name, starting from the current one.
QCoro::Task<std::optional<bool>> showEditNameSheet(QWidget *opener, AppScope &scope, QString currentName);
// Starts a change of address: the service sends a confirmation to the new one.
QCoro::Task<std::optional<bool>> showChangeEmailSheet(QWidget *opener, AppScope &scope, QString currentEmail);
QCoro::Task<std::optional<bool>> showChangePasswordSheet(QWidget *opener, AppScope &scope);
