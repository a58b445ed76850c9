#include "http/email_address.h"

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

namespace obralin::server {
namespace {

// The regular expression the service checked addresses with before: the rule the check keeps,
// corners included.
bool formerRuleAccepts(const std::string &text)
{
    static const std::regex pattern(R"(^[\w.\-+]+@([\w\-]+\.)+[\w\-]{2,}$)");
    return text.size() <= maximumEmailLength && std::regex_match(text, pattern);
}

struct Address {
    const char *name;
    std::string text;
    bool accepted;
};

void PrintTo(const Address &address, std::ostream *stream)
{
    *stream << address.name;
}

class EmailAddress : public ::testing::TestWithParam<Address> {};

TEST_P(EmailAddress, IsJudgedAsTheFormerRuleJudgedIt)
{
    const Address &address = GetParam();
    EXPECT_EQ(looksLikeEmailAddress(address.text), address.accepted) << ::testing::PrintToString(address.text);
    EXPECT_EQ(formerRuleAccepts(address.text), address.accepted) << ::testing::PrintToString(address.text);
}

const std::string longestDomain = "@" + std::string(63, 'd') + "." + std::string(63, 'd') + "." + std::string(63, 'd') + ".hu";

INSTANTIATE_TEST_SUITE_P(
    , EmailAddress,
    ::testing::Values(
        Address{"plain", "anna@example.hu", true},
        Address{"shortest", "a@b.cc", true},
        Address{"every character the local part takes", "Kiss.Anna+news_1-x@Sub-Domain.Example.HU", true},
        Address{"many labels", "a@b.c.d.e.hu", true},
        // Corners of the form's rule, kept as they are: it asks nothing more of the local part,
        // and takes "_" and "-" anywhere in a label, digits in the last one.
        Address{"dots leading and trailing the local part", ".a.@b.cc", true},
        Address{"dots repeated in the local part", "a..b@b.cc", true},
        Address{"punctuation only", "+@-.--", true},
        Address{"underscores and digits in the domain", "a@_._1", true},
        Address{"254 characters", std::string(254 - longestDomain.size(), 'a') + longestDomain, true},
        Address{"255 characters", std::string(255 - longestDomain.size(), 'a') + longestDomain, false},
        Address{"empty", "", false},
        Address{"no at sign", "anna.example.hu", false},
        Address{"nothing before the at sign", "@b.cc", false},
        Address{"nothing after the at sign", "a@", false},
        Address{"no dot in the domain", "a@b", false},
        Address{"last label of one character", "a@b.c", false},
        Address{"domain starting with a dot", "a@.cc", false},
        Address{"empty label", "a@b..cc", false},
        Address{"domain ending with a dot", "a@b.cc.", false},
        Address{"two at signs together", "a@@b.cc", false},
        Address{"a second at sign in the domain", "a@b@c.cc", false},
        Address{"plus in the domain", "a@b+c.cc", false},
        Address{"space inside", "a b@c.cc", false},
        Address{"space around", " a@b.cc", false},
        Address{"line break at the end", "a@b.cc\n", false},
        Address{"zero byte", std::string("a\0@b.cc", 7), false},
        Address{"accented local part", "andr\xc3\xa9@example.hu", false},
        Address{"accented domain", "a@ex\xc3\xa4mple.hu", false},
        Address{"other punctuation", "a!b@c.cc", false}),
    [](const auto &info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Every text of up to eight characters built from a letter, which stands for all word
// characters, a dot, the at sign and "+", which only the local part takes: every way of putting
// the parts together.
TEST(EmailAddressShapes, AreJudgedAsTheFormerRuleJudgedThem)
{
    const std::string alphabet = "a.@+";
    std::vector<std::string> texts{""};
    for (std::size_t length = 0; length < 8; ++length) {
        std::vector<std::string> longer;
        longer.reserve(texts.size() * alphabet.size());
        for (const std::string &text : texts) {
            EXPECT_EQ(looksLikeEmailAddress(text), formerRuleAccepts(text)) << text;
            for (const char c : alphabet)
                longer.push_back(text + c);
        }
        texts = std::move(longer);
    }
}

// Every byte in each part of an address, so each character class is the rule's.
TEST(EmailAddressCharacters, AreJudgedAsTheFormerRuleJudgedThem)
{
    for (int byte = 0; byte < 256; ++byte) {
        for (std::string text : {"?a@b.cc", "a?@b.cc", "a@?b.cc", "a@b?.cc", "a@b.?c", "a@b.c?"}) {
            text[text.find('?')] = static_cast<char>(byte);
            EXPECT_EQ(looksLikeEmailAddress(text), formerRuleAccepts(text)) << ::testing::PrintToString(text);
        }
    }
}

} // namespace
} // namespace obralin::server
