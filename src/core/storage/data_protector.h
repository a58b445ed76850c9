#pragma once

#include <QByteArray>

#include <optional>

// Encrypts bytes so that only the current user can read them back.
class DataProtector
{
public:
    virtual ~DataProtector() = default;

    virtual std::optional<QByteArray> protect(const QByteArray &plain) const = 0;
    // Absent when the bytes were not protected for this user or were tampered with.
    virtual std::optional<QByteArray> unprotect(const QByteArray &protectedBytes) const = 0;
};
