#include "mail/outbox.h"

#include "core/private_files.h"
#include "core/timestamps.h"
#include "crypto/base64_url.h"

#include <algorithm>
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

// A header text as it may stand in a header: plain ASCII as it is, anything else as RFC 2047
// encoded words of whole UTF-8 characters, each within the 75 characters the RFC allows.
std::string headerEncoded(std::string_view text)
{
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    constexpr std::size_t bytesPerWord = 45; // 60 characters of base64, 72 with the markers
    std::string encoded;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(start + bytesPerWord, text.size());
        while (end < text.size() && end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end; // back to the first byte of the character it would split
        if (!encoded.empty())
            encoded += "\n "; // folded: the words join up again without the space
        encoded += "=?UTF-8?B?" + base64Encode(asBytes(text.substr(start, end - start))) + "?=";
        start = end;
    }
    return encoded;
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
    name << toSortableStamp(now) << '-' << std::setw(6) << std::setfill('0') << ++sequence_ << '-' << message.kind;

    std::ostringstream mail;
    mail << "From: " << sender << "\n"
         << "To: " << message.to << "\n"
         << "Subject: " << headerEncoded(message.subject) << "\n"
         << "Date: " << toMailDate(now) << "\n"
         << "Message-ID: <" << name.str() << "@obralin.local>\n"
         << "MIME-Version: 1.0\n"
         << "Content-Type: text/plain; charset=utf-8\n"
         << "Content-Transfer-Encoding: 8bit\n"
         << "X-Obralin-Kind: " << message.kind << "\n"
         << "\n"
         << message.body;
    using std::filesystem::perms;
    writeFileAtomically(directory_ / (name.str() + ".eml"), withCrlf(mail.str()),
                        perms::owner_read | perms::owner_write);

    // One write call per line keeps lines from concurrent requests apart.
    std::string line = "[outbox] " + std::string(message.kind) + " for " + message.to;
    if (!message.link.empty())
        line += ": " + message.link;
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace obralin::server
