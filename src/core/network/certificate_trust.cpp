/*
 * Extends the process-wide TLS trust and loads the TLS backend off the calling thread. prepareTls
 * runs trustCertificateAuthorities on its worker and reports the end through a future.
 */
#include "core/network/certificate_trust.h"

#include <QPromise>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>

bool trustCertificateAuthorities(const QString &pemFilePath)
{
    const QList<QSslCertificate> authorities = QSslCertificate::fromPath(pemFilePath, QSsl::Pem);
    if (authorities.isEmpty())
        return false;
    // The default configuration is copied, extended and set back, so only connections configured
    // afterwards see the added authorities.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

QFuture<void> prepareTls(QString pemFilePath)
{
    QPromise<void> promise;
    QFuture<void> prepared = promise.future();
    QThread *worker = QThread::create([promise = std::move(promise), pemFilePath = std::move(pemFilePath)]() mutable {
        promise.start();
        QSslSocket::supportsSsl();
        if (!pemFilePath.isEmpty())
            trustCertificateAuthorities(pemFilePath);
        promise.finish();
    });
    // The thread deletes itself once its work ends; callers wait on the future, never on the
    // thread.
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return prepared;
}
