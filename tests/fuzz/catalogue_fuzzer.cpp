// A language file read as a catalogue and as the list of offered languages, from memory. Neither
// read ever fails: a broken file gives an empty catalogue, or the built-in languages.

#include "client_input.h"
#include "fuzz_expect.h"

#include "core/localization/app_localizations.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);

    QSet<QString> codes;
    for (const auto &[code, name] : AppLocalizations::languagesListedIn(bytes)) {
        FUZZ_EXPECT(!code.isEmpty());
        FUZZ_EXPECT(!codes.contains(code));
        codes.insert(code);
    }
    FUZZ_EXPECT(!codes.isEmpty());

    AppLocalizations catalogue{QLocale(QLocale::Hungarian)};
    if (!catalogue.loadFrom(bytes))
        FUZZ_EXPECT(catalogue.t(u"auth.loginTitle") == QLatin1StringView("auth.loginTitle"));
    return 0;
}
