#pragma once

#include "core/utils/asset_loader.h"

#include <QStringList>

// The typefaces shipped in assets/fonts/: Plus Jakarta Sans (body), Sora (display) and
// Material Icons. Registered with Qt once at start-up, the splash's own face before the first
// window and the others after it; a face that cannot be loaded leaves Qt's default font in its
// place, so texts still show.
class AppFonts
{
public:
    // The font assets, as shipped beside the executable.
    static QStringList assetPaths();
    // The faces the splash draws (its brand word), of those above.
    static QStringList splashAssetPaths();
    // The others.
    static QStringList remainingAssetPaths();
    // True when every face was registered.
    static bool load(const AssetLoader &assets = AssetLoader());
    static bool load(const QStringList &assetPaths, const AssetLoader &assets = AssetLoader());
};
