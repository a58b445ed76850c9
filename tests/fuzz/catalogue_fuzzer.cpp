// A language file read as a catalogue and as the list of offered languages. Neither read ever
// fails: a broken file gives an empty catalogue, or the built-in languages.

#include "client_input.h"
#include "fuzz_expect.h"

#include "core/localization/app_localizations.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

const QTemporaryDir &assetRoot()
{
    static const QTemporaryDir root = [] {
        QTemporaryDir made;
        QDir(made.path()).mkpath(QFileInfo(AppLocalizations::languagesAssetPath()).path());
        return made;
    }();
    return root;
}

void writeAsset(const QString &assetPath, const QByteArray &bytes)
{
    QFile file(assetRoot().filePath(assetPath));
    FUZZ_EXPECT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_EXPECT(file.write(bytes) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    writeAsset(AppLocalizations::languagesAssetPath(), bytes);
    writeAsset(AppLocalizations::catalogueAssetPath(QStringLiteral("hu")), bytes);
    const AssetLoader assets(QStringList{assetRoot().path()});

    QCoro::waitFor(AppLocalizations::loadSupportedLanguages(assets));
    QSet<QString> codes;
    for (const auto &[code, name] : AppLocalizations::supportedLanguages()) {
        FUZZ_EXPECT(!code.isEmpty());
        FUZZ_EXPECT(!codes.contains(code));
        codes.insert(code);
    }
    FUZZ_EXPECT(!codes.isEmpty());

    AppLocalizations catalogue(QLocale(QLocale::Hungarian), assets);
    const bool loaded = QCoro::waitFor(catalogue.load());
    if (!loaded)
        FUZZ_EXPECT(catalogue.t(u"auth.loginTitle") == QLatin1StringView("auth.loginTitle"));
    return 0;
}
