#pragma once

#include <QString>

// Adds the certificate authorities of a PEM file to those every connection of the process
// trusts, besides the system's. Verification itself stays on. Returns false when the file
// holds no certificate.
bool trustCertificateAuthorities(const QString &pemFilePath);
