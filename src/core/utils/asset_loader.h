#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Finds the files the build ships beside the program ("lib/core/localization/i18n/hu.json",
// "assets/fonts/...") by the relative paths the code names them with.
class AssetLoader
{
public:
    // Looks beside the executable first, then in the install tree's data folder
    // (../share/obralin from the executable), then in the user's and system's data folders.
    AssetLoader();
    // Looks only in the given folders, in order.
    explicit AssetLoader(QStringList roots);

    // The absolute path of the asset in the first folder that holds it; absent when none
    // does, or when the path is absolute or climbs out of the folders.
    std::optional<QString> locate(const QString &assetPath) const;

    // The asset's bytes; absent when it cannot be found or read.
    std::optional<QByteArray> read(const QString &assetPath) const;

private:
    QStringList m_roots;
};
