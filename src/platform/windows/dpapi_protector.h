#pragma once

#include "core/storage/data_protector.h"

// The Windows data-protection API, scoped to the current user.
class DpapiProtector : public DataProtector
{
public:
    std::optional<QByteArray> protect(const QByteArray &plain) const override;
    std::optional<QByteArray> unprotect(const QByteArray &protectedBytes) const override;
};
