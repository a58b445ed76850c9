#include "core/network/certificate_trust.h"

#include <QSslCertificate>
#include <QSslConfiguration>

bool trustCertificateAuthorities(const QString &pemFilePath)
{
    const QList<QSslCertificate> authorities = QSslCertificate::fromPath(pemFilePath, QSsl::Pem);
    if (authorities.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}
