/*
 * Builds its search roots from the executable's folder, a share folder beside it and the
 * application data locations. locate() cleans the asked path, refuses any path that is empty,
 * absolute or climbs above its root, and returns the first root where it names a file. read()
 * returns that file's full contents.
 */
#include "core/utils/asset_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QStringList defaultRoots()
{
    const QDir executableFolder(QCoreApplication::applicationDirPath());
    QStringList roots{executableFolder.absolutePath(),
                      executableFolder.absoluteFilePath(QStringLiteral("../share/obralin"))};
    roots += QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    return roots;
}

bool staysInsideItsRoot(const QString &cleanPath)
{
    // For example, "a/../../x" cleans to "../x" and is refused, while "a/../x" cleans to "x" and
    // is looked up.
    return !cleanPath.isEmpty() && QDir::isRelativePath(cleanPath) && cleanPath != QLatin1String("..")
        && !cleanPath.startsWith(QLatin1String("../"));
}

} // namespace

AssetLoader::AssetLoader()
    : AssetLoader(defaultRoots())
{
}

AssetLoader::AssetLoader(QStringList roots)
    : m_roots(std::move(roots))
{
}

std::optional<QString> AssetLoader::locate(const QString &assetPath) const
{
    const QString cleanPath = QDir::cleanPath(assetPath);
    if (!staysInsideItsRoot(cleanPath))
        return std::nullopt;
    for (const QString &root : m_roots) {
        const QFileInfo candidate(QDir(root), cleanPath);
        // Directories and missing entries are skipped, so the search goes on to the next root.
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return std::nullopt;
}

std::optional<QByteArray> AssetLoader::read(const QString &assetPath) const
{
    const std::optional<QString> path = locate(assetPath);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
