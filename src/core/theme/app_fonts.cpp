/*
 * Lists the shipped font files and registers them with QFontDatabase, either all together or as
 * the splash subset followed by the rest.
 */
#include "core/theme/app_fonts.h"

#include <QFontDatabase>

QStringList AppFonts::assetPaths()
{
    return {
        QStringLiteral("assets/fonts/PlusJakartaSans/PlusJakartaSans-Regular.ttf"),
        QStringLiteral("assets/fonts/PlusJakartaSans/PlusJakartaSans-Medium.ttf"),
        QStringLiteral("assets/fonts/PlusJakartaSans/PlusJakartaSans-SemiBold.ttf"),
        QStringLiteral("assets/fonts/PlusJakartaSans/PlusJakartaSans-Bold.ttf"),
        QStringLiteral("assets/fonts/Sora/Sora-SemiBold.otf"),
        QStringLiteral("assets/fonts/Sora/Sora-Bold.otf"),
        QStringLiteral("assets/fonts/MaterialIcons/MaterialIcons-Regular.ttf"),
    };
}

QStringList AppFonts::splashAssetPaths()
{
    return {QStringLiteral("assets/fonts/Sora/Sora-SemiBold.otf")};
}

QStringList AppFonts::remainingAssetPaths()
{
    // Of the seven paths, only Sora-SemiBold is removed, which leaves six.
    QStringList remaining = assetPaths();
    for (const QString &assetPath : splashAssetPaths())
        remaining.removeAll(assetPath);
    return remaining;
}

bool AppFonts::load(const AssetLoader &assets)
{
    return load(assetPaths(), assets);
}

bool AppFonts::load(const QStringList &assetPaths, const AssetLoader &assets)
{
    bool allLoaded = true;
    for (const QString &assetPath : assetPaths) {
        const std::optional<QString> file = assets.locate(assetPath);
        // allLoaded is tested last, so every face is still tried after an earlier one failed. A
        // path the loader cannot locate, or a file Qt rejects with -1, makes the result false.
        allLoaded = file && QFontDatabase::addApplicationFont(*file) != -1 && allLoaded;
    }
    return allLoaded;
}
