/*
 * Computes a TOTP code for a base32 secret, either now or one 30-second step ahead. On Windows it
 * asks LocalAccountService::totpCode; elsewhere it runs oathtool and reads its trimmed output. Any
 * failure gives an empty string.
 */
#include "authenticator_code.h"

#include "local_account_service.h"

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <exception>

QString authenticatorCode(const QString &secret, bool next)
{
#ifdef Q_OS_WIN
    // The host's oathtool, as a Windows program cannot run the Linux one and wait for it.
    using namespace std::chrono_literals;
    try {
        return QString::fromStdString(obralin::testing::LocalAccountService::totpCode(
            secret.toStdString(), std::chrono::system_clock::now() + (next ? 30s : 0s)));
    } catch (const std::exception &error) {
        qWarning("no authenticator code: %s", error.what());
        return {};
    }
#else
    QStringList arguments{QStringLiteral("--totp"), QStringLiteral("--base32"), secret};
    if (next)
        arguments.append({QStringLiteral("--now"), QStringLiteral("now + 30 seconds")});
    QProcess oathtool;
    oathtool.start(QStringLiteral("oathtool"), arguments);
    // A program that fails to start, outlasts waitForFinished's default timeout, or exits with a
    // nonzero code gives no code.
    if (!oathtool.waitForFinished() || oathtool.exitCode() != 0)
        return {};
    return QString::fromLatin1(oathtool.readAllStandardOutput()).trimmed();
#endif
}
