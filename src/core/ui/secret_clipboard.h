#pragma once

#include "core/scope/app_scope.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

// Puts secrets (a two-factor key, recovery codes) on the clipboard the way password managers
// do: marked so that clipboard history, clipboard managers and cloud clipboard sync leave them
// out, and taken off again after a while, or when this object goes, unless something else has
// been copied since.
class SecretClipboard : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds defaultLifetime{60};

    explicit SecretClipboard(std::chrono::milliseconds lifetime = defaultLifetime, QObject *parent = nullptr);
    ~SecretClipboard() override;

    // Replaces the clipboard's contents; the lifetime starts again with each secret.
    void copy(const QString &secret);

signals:
    // The lifetime of the last secret is over, whether or not it was still on the clipboard.
    void expired();

private:
    void removeIfStillThere();

    QTimer m_expiry;
    QString m_secret;
};

// The application's one secret clipboard, so that a secret outlives the dialog it was copied
// from by its lifetime, not by the dialog's.
extern const Provider<SecretClipboard> secretClipboardProvider;
