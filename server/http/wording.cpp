#include "http/wording.h"

#include <array>
#include <cstddef>

namespace obralin::server {
namespace {

struct Entry {
    Text text;
    std::string_view hungarian;
    std::string_view english;
};

// In the order of Text, so a text is found by its value.
constexpr std::array entries{
    Entry{Text::EmailTaken, "Ezzel az e-mail-címmel már van fiók.",
          "An account with this e-mail address already exists."},
    Entry{Text::ConfirmEmailFirst, "Előbb erősítsd meg az e-mail-címedet. Küldtünk egy új megerősítő linket.",
          "Confirm your e-mail address first. We have sent you a new confirmation link."},
    Entry{Text::EmailUnchanged, "Már ez a fiókod e-mail-címe.", "This is already the e-mail address of your account."},
    Entry{Text::WrongCurrentPassword, "A jelenlegi jelszó nem helyes.", "The current password is incorrect."},
    Entry{Text::CodeNeeded,
          "Ez a fiók kétlépcsős azonosítást használ: add meg a hitelesítő alkalmazás kódját vagy egy helyreállító kódot.",
          "This account uses two-factor authentication: enter the code from your authenticator app or a recovery code."},
    Entry{Text::CodeInvalid, "A kód nem érvényes.", "The code is not valid."},
    Entry{Text::TwoFactorAlreadyOn, "A kétlépcsős azonosítás már be van kapcsolva.",
          "Two-factor authentication is already on."},
    Entry{Text::TwoFactorSetupFirst, "Előbb kezdd el a kétlépcsős azonosítás beállítását.",
          "Start the two-factor setup first."},
    Entry{Text::TwoFactorNotOn, "A kétlépcsős azonosítás nincs bekapcsolva.", "Two-factor authentication is not on."},
    Entry{Text::NoSuchSession, "Nincs ilyen munkamenet.", "No such session."},
    Entry{Text::NotAuthenticated, "Nem vagy bejelentkezve", "Not authenticated"},
    Entry{Text::TokenInvalid, "Érvénytelen vagy lejárt token", "Invalid or expired token"},
    Entry{Text::SessionSignedOut, "Ezt a munkamenetet kijelentkeztették", "This session has been signed out"},
    Entry{Text::TooManySignInAttempts, "Túl sok sikertelen bejelentkezési kísérlet", "Too many failed sign-in attempts"},
    Entry{Text::TooManyWrongPasswords, "Túl sok hibás jelszó", "Too many wrong passwords"},
    Entry{Text::TooManyWrongCodes, "Túl sok hibás kód", "Too many wrong codes"},
    Entry{Text::TooManyResetRequests, "Túl sok jelszó-visszaállítási kérés", "Too many password reset requests"},
    Entry{Text::TryAgainIn, "{}. Próbáld újra {} múlva.", "{}. Try again in {}."},
    Entry{Text::WaitSecond, "{} másodperc", "{} second"},
    Entry{Text::WaitSeconds, "{} másodperc", "{} seconds"},
    Entry{Text::WaitMinute, "{} perc", "{} minute"},
    Entry{Text::WaitMinutes, "{} perc", "{} minutes"},
    Entry{Text::JsonInvalid, "A kérés nem érvényes JSON", "JSON decode error"},
    Entry{Text::NotAnObject, "JSON-objektumnak kell lennie", "Input should be a valid dictionary or object"},
    Entry{Text::FieldRequired, "Kötelező mező", "Field required"},
    Entry{Text::NotAString, "Szövegnek kell lennie", "Input should be a valid string"},
    Entry{Text::NotAnEmailAddress, "Nem érvényes e-mail-cím", "value is not a valid email address"},
    Entry{Text::PasswordTooShort, "Legalább 8 karakterből kell állnia", "String should have at least 8 characters"},
    Entry{Text::NameEmpty, "A név nem lehet üres", "The name must not be empty"},
    Entry{Text::NameTooLong, "Legfeljebb 100 karakterből állhat", "String should have at most 100 characters"},
    Entry{Text::CodeEmpty, "A kód nem lehet üres", "The code must not be empty"},
};

constexpr bool coversEveryTextInOrder()
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text != static_cast<Text>(i))
            return false;
    return entries.size() == static_cast<std::size_t>(Text::CodeEmpty) + 1;
}
static_assert(coversEveryTextInOrder(), "one entry per Text, in the order of the enum");

} // namespace

std::string_view wording(Text text, Language language)
{
    const Entry &entry = entries.at(static_cast<std::size_t>(text));
    return language == Language::English ? entry.english : entry.hungarian;
}

std::string wording(Text text, Language language, std::initializer_list<std::string_view> arguments)
{
    const std::string_view pattern = wording(text, language);
    std::string result;
    std::size_t start = 0;
    for (const std::string_view argument : arguments) {
        const std::size_t slot = pattern.find("{}", start);
        if (slot == std::string_view::npos)
            break;
        result.append(pattern.substr(start, slot - start)).append(argument);
        start = slot + 2;
    }
    return result.append(pattern.substr(start));
}

} // namespace obralin::server
