#pragma once

#include "storage/database.h"
#include "storage/user_record.h"

#include <optional>
#include <string>
#include <vector>

namespace obralin::server {

// Accounts, their two-factor state and their recovery codes.
class UserStore
{
public:
    explicit UserStore(Database &database);

    // nullopt when the address is taken.
    std::optional<UserRecord> create(const std::string &email, const std::string &fullName,
                                     const std::string &passwordHash, std::chrono::sys_seconds createdAt);
    std::optional<UserRecord> findById(std::int64_t id);
    std::optional<UserRecord> findByEmail(const std::string &email);

    void confirmEmail(std::int64_t id);
    void rename(std::int64_t id, const std::string &fullName);
    void setPasswordHash(std::int64_t id, const std::string &passwordHash);
    // False when another account has the address by now.
    bool changeEmail(std::int64_t id, const std::string &email);

    void setPendingTotpSecret(std::int64_t id, const std::string &sealedSecret);
    // Makes the pending secret the active one and replaces the recovery codes, in one step.
    void enableTwoFactor(std::int64_t id, const std::vector<std::string> &recoveryCodeHashes);
    // The old codes stop working in the same step.
    void replaceRecoveryCodes(std::int64_t id, const std::vector<std::string> &recoveryCodeHashes);
    void disableTwoFactor(std::int64_t id);
    std::vector<std::string> recoveryCodeHashes(std::int64_t id);
    // Uses up the recovery code; false when the account has no such unused code.
    bool consumeRecoveryCode(std::int64_t id, const std::string &codeHash);
    // Records that the one-time code of this time step has been used; false when it, or a later
    // one, was used already, so a code works once.
    bool claimTotpStep(std::int64_t id, std::int64_t step);

private:
    std::optional<UserRecord> findOne(std::string_view condition, const auto &value);

    Database &database_;
};

} // namespace obralin::server
