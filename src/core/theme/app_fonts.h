#pragma once

#include "core/utils/asset_loader.h"

#include <QStringList>

// The typefaces shipped in assets/fonts/: Plus Jakarta Sans (body), Sora (display) and
// Material Icons. Registered with Qt once at start-up; a face that cannot be loaded leaves
// Qt's default font in its place, so texts still show.
class AppFonts
{
public:
    // The font assets, as shipped beside the executable.
    static QStringList assetPaths();
    // True when every face was registered.
    static bool load(const AssetLoader &assets = AssetLoader());
};
