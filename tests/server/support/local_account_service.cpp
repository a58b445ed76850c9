/*
 * Implements the platform-independent part of LocalAccountService: the paths under its temporary
 * root, and a reader for the mail the service writes to its outbox as .eml files. outboxMessages
 * scans that folder and parses each file's To, Subject and X-Obralin-Kind headers and its body. It
 * keeps the messages whose recipient matches the address case-insensitively and whose kind header
 * equals the enum's name. newestOutboxLink takes the link from the first of these. Subjects may
 * come as folded RFC 2047 encoded words, which are decoded with a local base64 reader.
 */
#include "local_account_service.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

// What does not depend on how the service runs: its folders and its outbox.

namespace obralin::testing {
namespace {

// Maps each kind to the value the service writes in X-Obralin-Kind; outboxMessages compares the
// header against it.
std::string_view nameOf(LocalAccountService::MailKind kind)
{
    switch (kind) {
    case LocalAccountService::MailKind::ConfirmEmail: return "confirm-email";
    case LocalAccountService::MailKind::ResetPassword: return "reset-password";
    case LocalAccountService::MailKind::ConfirmEmailChange: return "confirm-email-change";
    case LocalAccountService::MailKind::NewDeviceAlert: return "new-device-alert";
    case LocalAccountService::MailKind::PasswordChangeNotice: return "password-change-notice";
    case LocalAccountService::MailKind::PasswordResetNotice: return "password-reset-notice";
    case LocalAccountService::MailKind::EmailChangeNotice: return "email-change-notice";
    }
    return {};
}

// Casts through unsigned char, because std::tolower on a negative char value is undefined.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Base64 with padding (RFC 4648 section 4). Written here rather than taken from the service, which
// cannot be built for Windows, and whose mail these tests are checking.
std::optional<std::string> base64Decode(std::string_view text)
{
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Padded base64 always comes in groups of four characters, so any other length is refused
    // before the padding is stripped.
    if (text.size() % 4 != 0)
        return std::nullopt;
    // At most two '=' are stripped; a third one stays and then fails the alphabet lookup below.
    for (int padding = 0; padding < 2 && text.ends_with('='); ++padding)
        text.remove_suffix(1);
    std::string bytes;
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        const std::size_t value = alphabet.find(c);
        if (value == std::string_view::npos)
            return std::nullopt;
        // Only the last 12 bits are kept, since at most 6 are left over between bytes plus the 6
        // just added. For "TWE=": T (19) then W (22) give 12 bits and the byte 1238>>4 = 77 ('M').
        // E (4) leaves (1238<<6|4)&0xFFF = 1412 with 10 bits, giving (1412>>2)&0xFF = 97 ('a').
        // The last 2 bits are dropped, so the result is "Ma".
        bits = ((bits << 6) | static_cast<std::uint32_t>(value)) & 0xFFFu;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<char>((bits >> bitCount) & 0xFFu));
        }
    }
    return bytes;
}

// One parsed .eml file: the recipient and kind header values used for matching, and the message
// that callers get back.
struct MailSummary {
    std::string to;
    std::string kind;
    LocalAccountService::OutboxMessage message;
};

// A header as the service writes it: plain ASCII, or RFC 2047 encoded words of UTF-8 in base64,
// folded onto several lines.
std::string decodedHeader(const std::string &value)
{
    static constexpr std::string_view prefix = "=?UTF-8?B?";
    static constexpr std::string_view suffix = "?=";
    // A subject that does not start with an encoded word is returned as it stands.
    if (!value.starts_with(prefix))
        return value;
    std::istringstream words(value);
    std::string decoded;
    std::string word;
    // Whitespace splits the words, which is also where summarize joined folded lines. Their
    // decoded bytes are concatenated with nothing between them, as RFC 2047 does for adjacent
    // encoded words.
    while (words >> word) {
        if (!word.starts_with(prefix) || !word.ends_with(suffix))
            throw std::runtime_error("not an encoded word: " + word);
        const std::string_view encoded = std::string_view(word).substr(prefix.size());
        // The base64 text lies between the prefix and the trailing ?=.
        const auto bytes = base64Decode(encoded.substr(0, encoded.size() - suffix.size()));
        if (!bytes)
            throw std::runtime_error("not base64: " + word);
        decoded += *bytes;
    }
    return decoded;
}

MailSummary summarize(const std::filesystem::path &file)
{
    std::ifstream stream(file);
    MailSummary mail;
    std::string subject;
    std::string line;
    bool inBody = false;
    bool inSubject = false;
    while (std::getline(stream, line)) {
        // Lines may end in CR LF; the CR is dropped so that header prefixes and links compare as
        // written.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (inBody) {
            mail.message.body += line + "\n";
            // Only the first line starting with a URL scheme is taken as the link; later ones stay
            // only in the body.
            if (mail.message.link.empty() && (line.starts_with("https://") || line.starts_with("http://")))
                mail.message.link = line;
            continue;
        }
        // A continuation line of a folded Subject starts with a space and is appended with that
        // space, which keeps the words apart for decodedHeader.
        if (inSubject && line.starts_with(' ')) {
            subject += line;
            continue;
        }
        // Reset on each header line, so continuation lines are joined only to the Subject header.
        inSubject = line.starts_with("Subject: ");
        // The first empty line ends the headers. The prefix lengths 9, 4 and 16 skip "Subject: ",
        // "To: " and "X-Obralin-Kind: ".
        if (line.empty())
            inBody = true;
        else if (inSubject)
            subject = line.substr(9);
        else if (line.starts_with("To: "))
            mail.to = line.substr(4);
        else if (line.starts_with("X-Obralin-Kind: "))
            mail.kind = line.substr(16);
    }
    mail.message.subject = decodedHeader(subject);
    return mail;
}

} // namespace

LocalAccountService::LocalAccountService()
    : LocalAccountService(Options{})
{
}

std::filesystem::path LocalAccountService::caCertificatePath() const
{
    // The CA file is only given when TLS is on.
    return options_.tls ? dataDir() / "tls" / "ca.crt" : std::filesystem::path();
}

std::filesystem::path LocalAccountService::dataDir() const
{
    return root_ / "data";
}

std::filesystem::path LocalAccountService::outboxDir() const
{
    return dataDir() / "outbox";
}

std::filesystem::path LocalAccountService::logPath() const
{
    return root_ / "service.log";
}

std::optional<std::string> LocalAccountService::newestOutboxLink(const std::string &address, MailKind kind) const
{
    const std::vector<OutboxMessage> messages = outboxMessages(address, kind);
    if (messages.empty())
        return std::nullopt;
    return messages.front().link;
}

std::vector<LocalAccountService::OutboxMessage> LocalAccountService::outboxMessages(const std::string &address,
                                                                                    MailKind kind) const
{
    std::vector<std::filesystem::path> files;
    // directory_iterator throws std::filesystem::filesystem_error when the outbox folder cannot be
    // opened.
    for (const auto &entry : std::filesystem::directory_iterator(outboxDir()))
        if (entry.path().extension() == ".eml")
            files.push_back(entry.path());
    // The service names its messages after the time they were written.
    std::sort(files.rbegin(), files.rend());
    std::vector<OutboxMessage> messages;
    for (const auto &file : files) {
        MailSummary mail = summarize(file);
        if (lowerCase(mail.to) == lowerCase(address) && mail.kind == nameOf(kind))
            messages.push_back(std::move(mail.message));
    }
    return messages;
}

void LocalAccountService::useBaseUrl(std::string url)
{
    port_ = std::stoi(url.substr(url.rfind(':') + 1));
    baseUrl_ = std::move(url);
}

} // namespace obralin::testing
