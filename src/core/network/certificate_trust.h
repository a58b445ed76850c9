#pragma once

#include <QFuture>
#include <QString>

// Adds the certificate authorities of a PEM file to those every connection of the process
// trusts, besides the system's. Verification itself stays on. Returns false when the file
// holds no certificate.
bool trustCertificateAuthorities(const QString &pemFilePath);

// Loads the TLS library on a thread of its own, then trusts the authorities of pemFilePath
// unless it is empty; the first connection would otherwise load it on the caller's thread.
QFuture<void> prepareTls(QString pemFilePath);
