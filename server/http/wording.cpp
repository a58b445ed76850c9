/*
 * Holds every service text in Hungarian and English in one compile-time table whose row index
 * equals the Text enumerator's value, so a lookup is a single array access. A compile-time check
 * refuses the build unless the table has exactly one row per enumerator, in enum order, ending at
 * NoticeUnknown. The first wording() overload picks one language's string. The second fills each
 * "{}" slot from left to right with the given arguments. The third joins a message and an optional
 * hint with a space. Any language other than English gets the Hungarian text.
 */
#include "http/wording.h"

#include <array>
#include <cstddef>

namespace obralin::server {
namespace {

// One row of the table. Its text field is read only by the compile-time order check; lookups reach
// a row through its index instead.
struct Entry
{
    Text text;
    // Both wordings view string literals, which live for the whole program, so wording() can
    // return these views without copying and callers may keep them.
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
    Entry{
        Text::CodeNeeded,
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
    Entry{Text::TooManySignInAttempts, "Túl sok sikertelen bejelentkezési kísérlet",
          "Too many failed sign-in attempts"},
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
    Entry{Text::PasswordEasilyGuessed, "Ezt a jelszót könnyű kitalálni.", "This password is easy to guess."},
    Entry{Text::HintCommonWords,
          "A gyakori szavakat, neveket és jelszavakat könnyű kitalálni, akkor is, ha betűk helyett számok vagy jelek "
          "állnak bennük.",
          "Common words, names and passwords are easy to guess, also with digits or symbols in place of letters."},
    Entry{Text::HintPersonalWords, "Ne legyen benne a neved vagy az e-mail-címed.",
          "Leave out your name and your e-mail address."},
    Entry{Text::HintKeyboardRows, "Az egymás melletti billentyűk sorát (például qwertz) könnyű kitalálni.",
          "Rows of neighbouring keys, such as qwerty, are easy to guess."},
    Entry{Text::HintSequences, "Az olyan sorozatokat, mint az abc vagy az 1234, könnyű kitalálni.",
          "Sequences such as abc or 1234 are easy to guess."},
    Entry{Text::HintRepeats, "Az olyan ismétléseket, mint az aaa vagy az abcabc, könnyű kitalálni.",
          "Repeats such as aaa or abcabc are easy to guess."},
    Entry{Text::HintDates, "A dátumokat és az évszámokat könnyű kitalálni.", "Dates and years are easy to guess."},
    Entry{Text::HintMoreWords, "Írj hozzá még egy-két szót; a ritkán használt szavak a jobbak.",
          "Add another word or two; uncommon words are better."},
    Entry{Text::NameEmpty, "A név nem lehet üres", "The name must not be empty"},
    Entry{Text::NameTooLong, "Legfeljebb 100 karakterből állhat", "String should have at most 100 characters"},
    Entry{Text::NameHasControlCharacters, "A név nem tartalmazhat vezérlőkaraktereket",
          "The name must not contain control characters"},
    Entry{Text::CodeEmpty, "A kód nem lehet üres", "The code must not be empty"},
    Entry{Text::NewDeviceSubject, "Új bejelentkezés az Obralin-fiókodba", "New sign-in to your Obralin account"},
    Entry{Text::NewDeviceIntro,
          "Az Obralin-fiókodba most egy új eszközről jelentkeztek be, amelyről korábban még nem használták a fiókot.",
          "Your Obralin account has just been signed in to from a device it had never been used on before."},
    Entry{Text::NewDeviceAdvice,
          "Ha te voltál, nincs teendőd.\n"
          "Ha nem te voltál, valaki ismeri a jelszavadat. Azonnal változtasd meg az alkalmazásban "
          "(Profil › Biztonság › Jelszó módosítása): ez minden más eszközt ki is jelentkeztet. Később is "
          "bármikor kijelentkeztethetsz minden más eszközt a Bejelentkezett eszközök listájában.",
          "If it was you, there is nothing to do.\n"
          "If it was not you, someone knows your password. Change it at once in the app (Profile › Security › "
          "Change password): that also signs out every other device. You can sign out all other devices at any "
          "time under Signed-in devices, too."},
    Entry{Text::PasswordChangedSubject, "Megváltozott az Obralin-jelszavad", "Your Obralin password was changed"},
    Entry{Text::PasswordChangedIntro,
          "Az Obralin-fiókod jelszavát megváltoztatták, és minden más eszközt kijelentkeztettünk.",
          "The password of your Obralin account has been changed, and every other device has been signed out."},
    Entry{Text::PasswordChangedAdvice,
          "Ha te voltál, nincs teendőd.\n"
          "Ha nem te voltál, valaki más ismerte a jelszavadat, és megváltoztatta. Azonnal állíts be újat: a "
          "bejelentkezési képernyőn válaszd az „Elfelejtetted a jelszavad?” lehetőséget, és nyisd meg az erre a "
          "címre küldött linket. Ez minden eszközt kijelentkeztet, az övét is.",
          "If it was you, there is nothing to do.\n"
          "If it was not you, someone else knew your password and has changed it. Choose a new one at once: on "
          "the sign-in screen, choose \"Forgot your password?\" and open the link we send to this address. That "
          "signs out every device, theirs too."},
    Entry{Text::PasswordResetSubject, "Visszaállították az Obralin-jelszavadat", "Your Obralin password was reset"},
    Entry{Text::PasswordResetIntro,
          "Az Obralin-fiókod jelszavát visszaállították az erre a címre küldött linkkel, és minden eszközt "
          "kijelentkeztettünk.",
          "The password of your Obralin account has been reset through the link we sent to this address, and "
          "every device has been signed out."},
    Entry{Text::PasswordResetAdvice,
          "Ha te voltál, nincs teendőd.\n"
          "Ha nem te voltál, valaki hozzáfér a leveleidhez. Előbb a postafiókodat védd meg (változtasd meg a "
          "jelszavát), aztán állítsd vissza újra az Obralin-jelszavadat a bejelentkezési képernyő „Elfelejtetted a "
          "jelszavad?” lehetőségével.",
          "If it was you, there is nothing to do.\n"
          "If it was not you, someone can read your e-mail. Secure your mailbox first (change its password), "
          "then reset your Obralin password again with \"Forgot your password?\" on the sign-in screen."},
    Entry{Text::EmailChangeSubject, "Kérték az Obralin-fiókod e-mail-címének módosítását",
          "A change of your Obralin e-mail address was asked for"},
    Entry{Text::EmailChangeIntro,
          "Az Obralin-fiókodba bejelentkezve kérték, hogy a fiók e-mail-címe ez legyen: {}. A módosítás akkor lép "
          "életbe, amikor megnyitják az oda küldött linket; addig ez a cím marad a fiókodé.",
          "Someone signed in to your Obralin account asked to change its e-mail address to {}. The change takes "
          "effect when the link we sent there is opened; until then, this address stays the account's."},
    Entry{Text::EmailChangeAdvice,
          "Ha te voltál, nincs teendőd.\n"
          "Ha nem te voltál, valaki ismeri a jelszavadat. Azonnal változtasd meg az alkalmazásban "
          "(Profil › Biztonság › Jelszó módosítása): ez minden más eszközt ki is jelentkeztet.",
          "If it was you, there is nothing to do.\n"
          "If it was not you, someone knows your password. Change it at once in the app (Profile › Security › "
          "Change password): that also signs out every other device."},
    Entry{Text::NoticeTime, "Időpont: {}", "Time: {}"},
    Entry{Text::NoticeDevice, "Eszköz: {}", "Device: {}"},
    Entry{Text::NoticePlatform, "Platform: {}", "Platform: {}"},
    Entry{Text::NoticeAddress, "IP-cím: {}", "IP address: {}"},
    Entry{Text::NoticeUnknown, "ismeretlen", "unknown"},
};

// Fails at the first row whose Text differs from its index. For example, swapping the first two
// rows puts ConfirmEmailFirst (1) at index 0, and the loop returns false at once.
constexpr bool coversEveryTextInOrder()
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text != static_cast<Text>(i))
            return false;
    // The loop alone would accept a table that stopped short of the last enumerator. This test
    // ties the row count to NoticeUnknown + 1, so every enumerator up to it has a row.
    return entries.size() == static_cast<std::size_t>(Text::NoticeUnknown) + 1;
}
// Any gap, duplicate or misplaced row becomes a compile error, and this is what lets wording()
// trust the index alone.
static_assert(coversEveryTextInOrder(), "one entry per Text, in the order of the enum");

} // namespace

// Returns a view into the static table, so it never allocates. Its result is correct only because
// of the order check above.
std::string_view wording(Text text, Language language)
{
    // at() throws std::out_of_range for a value past the table, such as an integer cast into Text
    // that names no enumerator.
    const Entry &entry = entries.at(static_cast<std::size_t>(text));
    // Every Language value other than English gets the Hungarian wording.
    return language == Language::English ? entry.english : entry.hungarian;
}

// Builds the result piece by piece: the pattern text up to each "{}", then the next argument, and
// finally whatever follows the last filled slot. For example, English TryAgainIn with {"Too many
// wrong codes", "30 seconds"} gives "Too many wrong codes. Try again in 30 seconds."
std::string wording(Text text, Language language, std::initializer_list<std::string_view> arguments)
{
    const std::string_view pattern = wording(text, language);
    std::string result;
    // start is the first pattern character not yet copied into result.
    std::size_t start = 0;
    for (const std::string_view argument : arguments) {
        const std::size_t slot = pattern.find("{}", start);
        // If there are more arguments than slots, the extra arguments are dropped. If there are
        // fewer, the unfilled "{}" markers are copied unchanged by the final append.
        if (slot == std::string_view::npos)
            break;
        result.append(pattern.substr(start, slot - start)).append(argument);
        // Skips the two characters of "{}". Arguments are appended and never searched, so a "{}"
        // inside an argument stays as it is.
        start = slot + 2;
    }
    // With an empty argument list this copies the whole pattern unchanged.
    return result.append(pattern.substr(start));
}

// Used for a refusal followed by its reason. For example, PasswordEasilyGuessed with HintDates
// gives "This password is easy to guess. Dates and years are easy to guess." in English.
std::string wording(Text text, std::optional<Text> hint, Language language)
{
    // Copies the view into an owned string so the hint can be appended to it.
    std::string result(wording(text, language));
    // Without a hint, the result is the text alone, with no trailing space.
    if (hint)
        result.append(" ").append(wording(*hint, language));
    return result;
}

} // namespace obralin::server
