#include "mail/outbox.h"

#include "core/private_files.h"
#include "core/timestamps.h"

#include <cstdio>
#include <iomanip>
#include <sstream>

namespace obralin::server {
namespace {

constexpr std::string_view sender = "Obralin <no-reply@obralin.local>";

std::string withCrlf(std::string_view text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

} // namespace

Outbox::Outbox(std::filesystem::path directory, const Clock &clock)
    : directory_(std::move(directory))
    , clock_(clock)
{
    createPrivateDirectory(directory_);
}

void Outbox::send(const MailMessage &message)
{
    const auto now = clock_.now();
    std::ostringstream name;
    name << toSortableStamp(now) << '-' << std::setw(6) << std::setfill('0') << ++sequence_ << '-'
         << nameOf(message.kind);

    std::ostringstream mail;
    mail << "From: " << sender << "\n"
         << "To: " << message.to << "\n"
         << "Subject: " << message.subject << "\n"
         << "Date: " << toMailDate(now) << "\n"
         << "Message-ID: <" << name.str() << "@obralin.local>\n"
         << "MIME-Version: 1.0\n"
         << "Content-Type: text/plain; charset=utf-8\n"
         << "Content-Transfer-Encoding: 8bit\n"
         << "X-Obralin-Kind: " << nameOf(message.kind) << "\n"
         << "\n"
         << message.body;
    using std::filesystem::perms;
    writeFileAtomically(directory_ / (name.str() + ".eml"), withCrlf(mail.str()), perms::owner_read | perms::owner_write);

    // One write call per line keeps lines from concurrent requests apart.
    const std::string line = "[outbox] " + std::string(nameOf(message.kind)) + " for " + message.to + ": "
        + message.link + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace obralin::server
