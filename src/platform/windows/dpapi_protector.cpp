/*
 * Adapts the DPAPI helpers to QByteArray. The input is viewed as unsigned bytes without copying,
 * and the result is copied into a new QByteArray, with a refusal passed on as nothing.
 */
#include "platform/windows/dpapi_protector.h"

#include "platform/windows/dpapi.h"

#include <span>

namespace {

std::span<const unsigned char> bytesOf(const QByteArray &data)
{
    return {reinterpret_cast<const unsigned char *>(data.constData()), static_cast<std::size_t>(data.size())};
}

std::optional<QByteArray> toByteArray(const std::optional<std::vector<unsigned char>> &bytes)
{
    if (!bytes)
        return std::nullopt;
    // Copies the vector's bytes, so the vector can go away afterwards.
    return QByteArray(reinterpret_cast<const char *>(bytes->data()), static_cast<qsizetype>(bytes->size()));
}

} // namespace

std::optional<QByteArray> DpapiProtector::protect(const QByteArray &plain) const
{
    return toByteArray(windows::protectForCurrentUser(bytesOf(plain)));
}

std::optional<QByteArray> DpapiProtector::unprotect(const QByteArray &protectedBytes) const
{
    return toByteArray(windows::unprotectForCurrentUser(bytesOf(protectedBytes)));
}
