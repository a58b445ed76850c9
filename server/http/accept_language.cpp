#include "http/accept_language.h"

#include "core/text.h"

#include <algorithm>
#include <optional>
#include <string>

namespace obralin::server {
namespace {

constexpr int fullWeight = 1000; // q-values have at most three decimals: weights are thousandths
constexpr int unnamed = -1;

std::string_view withoutWhitespace(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "0", "0.5", "0.125", "1", "1.000"; nullopt when the text is not a q-value.
std::optional<int> weightOf(std::string_view qValue)
{
    if (qValue.empty() || qValue.size() > 5 || (qValue[0] != '0' && qValue[0] != '1'))
        return std::nullopt;
    int weight = (qValue[0] - '0') * fullWeight;
    if (qValue.size() == 1)
        return weight;
    if (qValue[1] != '.')
        return std::nullopt;
    int scale = fullWeight / 10;
    for (const char digit : qValue.substr(2)) {
        if (!isAsciiDigit(digit))
            return std::nullopt;
        weight += (digit - '0') * scale;
        scale /= 10;
    }
    return weight <= fullWeight ? std::optional(weight) : std::nullopt;
}

// "*", or subtags of one to eight letters (digits too after the first) joined by hyphens.
bool isLanguageRange(std::string_view range)
{
    if (range == "*")
        return true;
    std::size_t subtagStart = 0;
    for (std::size_t i = 0; i <= range.size(); ++i) {
        if (i < range.size() && range[i] != '-') {
            if (!isAsciiLetter(range[i]) && !(subtagStart > 0 && isAsciiDigit(range[i])))
                return false;
            continue;
        }
        const std::size_t length = i - subtagStart;
        if (length == 0 || length > 8)
            return false;
        subtagStart = i + 1;
    }
    return true;
}

// The highest weight given to each language this service speaks, and to "*".
struct Weights
{
    int hungarian = unnamed;
    int english = unnamed;
    int anyLanguage = unnamed;

    void add(std::string_view range, int weight)
    {
        const std::string primary = toLowerAscii(range.substr(0, range.find('-')));
        int *slot = primary == "hu" ? &hungarian : primary == "en" ? &english : primary == "*" ? &anyLanguage : nullptr;
        if (slot != nullptr)
            *slot = std::max(*slot, weight);
    }

    // A language the list does not name has the weight of "*", or none.
    int of(int named) const { return named != unnamed ? named : std::max(anyLanguage, 0); }
};

// One element of the list, "en-GB;q=0.9": its range and weight, unless it is malformed.
void addElement(Weights &weights, std::string_view element)
{
    std::size_t end = element.find(';');
    const std::string_view range = withoutWhitespace(element.substr(0, end));
    if (!isLanguageRange(range))
        return;
    int weight = fullWeight;
    while (end != std::string_view::npos) {
        const std::size_t start = end + 1;
        end = element.find(';', start);
        const std::string_view parameter = element.substr(start, end == std::string_view::npos ? end : end - start);
        const std::size_t equals = parameter.find('=');
        if (toLowerAscii(withoutWhitespace(parameter.substr(0, equals))) != "q")
            continue;
        const auto parsed =
            equals == std::string_view::npos ? std::nullopt : weightOf(withoutWhitespace(parameter.substr(equals + 1)));
        if (!parsed)
            return;
        weight = *parsed;
    }
    weights.add(range, weight);
}

} // namespace

Language preferredLanguage(std::string_view acceptLanguage)
{
    Weights weights;
    std::size_t start = 0;
    while (start <= acceptLanguage.size()) {
        const std::size_t end = std::min(acceptLanguage.find(',', start), acceptLanguage.size());
        addElement(weights, acceptLanguage.substr(start, end - start));
        start = end + 1;
    }
    return weights.of(weights.english) > weights.of(weights.hungarian) ? Language::English : Language::Hungarian;
}

Language preferredLanguage(const httplib::Request &request)
{
    // Several header lines are one list, as if joined by commas.
    std::string joined;
    const std::size_t count = request.get_header_value_count("Accept-Language");
    for (std::size_t i = 0; i < count; ++i)
        joined += std::string(i == 0 ? "" : ",") + request.get_header_value("Accept-Language", i);
    return preferredLanguage(joined);
}

} // namespace obralin::server
