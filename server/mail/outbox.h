#pragma once

#include "core/clock.h"
#include "mail/mail_message.h"

#include <atomic>
#include <filesystem>

namespace obralin::server {

// Stands in for a mail server: each message becomes one .eml file in the outbox folder, and a
// console line shows its link. File names start with the UTC time, so they sort oldest first.
class Outbox
{
public:
    Outbox(std::filesystem::path directory, const Clock &clock);

    void send(const MailMessage &message);

    const std::filesystem::path &directory() const { return directory_; }

private:
    std::filesystem::path directory_;
    const Clock &clock_;
    std::atomic<unsigned> sequence_{0};
};

} // namespace obralin::server
