#include "auth/password_policy.h"

#include "core/text.h"

#include <zxcvbn.h>

#include <cmath>
#include <memory>
#include <vector>

namespace obralin::server {
namespace {

constexpr std::size_t minimumLength = 8;
// Shorter pieces of a name or address would make parts of any password look personal.
constexpr std::size_t minimumPersonalWordLength = 3;

// zxcvbn's score 3 begins at 10^8 guesses. Debian's C port reports no score, only the entropy:
// the base-2 logarithm of the guesses. So the same line is log2(10^8), about 26.6 bits.
const double minimumEntropyBits = std::log2(1e8);

bool separatesWords(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of UTF-8 sequences belong to words: "Béla" is one.
    const bool isAsciiLetterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return byte < 0x80 && !isAsciiLetterOrDigit;
}

// Each input whole and its words ("anna.kiss@example.hu": also "anna", "kiss", "example"), lower-cased.
std::vector<std::string> personalWords(std::initializer_list<std::string_view> inputs)
{
    std::vector<std::string> words;
    const auto add = [&words](std::string_view word) {
        if (word.size() >= minimumPersonalWordLength)
            words.push_back(toLowerAscii(word));
    };
    for (const std::string_view input : inputs) {
        add(input);
        std::size_t start = 0;
        for (std::size_t at = 0; at <= input.size(); ++at) {
            if (at == input.size() || separatesWords(input[at])) {
                add(input.substr(start, at - start));
                start = at + 1;
            }
        }
    }
    return words;
}

// The advice for a part the estimator recognised; nullopt for a part it had to guess character by
// character (or the tail of a very long password), which is no pattern.
std::optional<Text> hintForPart(int type)
{
    if ((type & MULTIPLE_MATCH) != 0)
        return Text::HintRepeats;
    switch (type) {
    case DICTIONARY_MATCH:
    case DICT_LEET_MATCH:
        return Text::HintCommonWords;
    case USER_MATCH:
    case USER_LEET_MATCH:
        return Text::HintPersonalWords;
    case SPATIAL_MATCH:
        return Text::HintKeyboardRows;
    case SEQUENCE_MATCH:
        return Text::HintSequences;
    case REPEATS_MATCH:
        return Text::HintRepeats;
    case DATE_MATCH:
    case YEAR_MATCH:
        return Text::HintDates;
    default:
        return std::nullopt;
    }
}

// Like zxcvbn's own feedback: the advice for the longest recognised part.
Text hintFor(const ZxcMatch_t *parts)
{
    std::optional<Text> hint;
    int longest = 0;
    for (const ZxcMatch_t *part = parts; part != nullptr; part = part->Next) {
        const auto partHint = hintForPart(part->Type);
        if (partHint && part->Length > longest) {
            hint = partHint;
            longest = part->Length;
        }
    }
    return hint.value_or(Text::HintMoreWords);
}

} // namespace

std::optional<PasswordRefusal> refusalOf(const std::string &password,
                                         std::initializer_list<std::string_view> personalInputs)
{
    if (utf16Length(password) < minimumLength)
        return PasswordRefusal{Text::PasswordTooShort, std::nullopt};

    const std::vector<std::string> words = personalWords(personalInputs);
    std::vector<const char *> dictionary;
    for (const std::string &word : words)
        dictionary.push_back(word.c_str());
    dictionary.push_back(nullptr);

    ZxcMatch_t *parts = nullptr;
    // The estimator reads a C string: a NUL ends the password early, which can only make it look weaker.
    const double entropyBits = ZxcvbnMatch(password.c_str(), dictionary.data(), &parts);
    const std::unique_ptr<ZxcMatch_t, decltype(&ZxcvbnFreeInfo)> ownedParts(parts, &ZxcvbnFreeInfo);
    if (entropyBits >= minimumEntropyBits)
        return std::nullopt;
    return PasswordRefusal{Text::PasswordEasilyGuessed, hintFor(ownedParts.get())};
}

} // namespace obralin::server
