/*
 * Tests AssetLoader, which looks a relative path up in an ordered list of folders. Two temporary
 * folders are filled once in initTestCase. read must return the bytes of the first folder holding
 * a file at that path, or nullopt. locate must refuse any path that would lead outside its
 * folders. With no folders given, the search list starts beside the test executable.
 */
#include "core/utils/asset_loader.h"

#include <QTemporaryDir>
#include <QtTest>

// Lets an optional byte array be a QTest column, where nullopt means no asset.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

// Assets found by relative path in an ordered list of folders, never outside them.
class TestAssetLoader : public QObject
{
    Q_OBJECT

private:
    // Both folders live as long as the test object and are removed when it is destroyed.
    QTemporaryDir first;
    QTemporaryDir second;

    // Creates the parent folders first. On failure QVERIFY returns from this helper, not from the
    // calling slot.
    static void write(const QTemporaryDir &folder, const QString &path, const QByteArray &content)
    {
        QVERIFY(QDir(folder.path()).mkpath(QFileInfo(path).path()));
        QFile file(folder.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void initTestCase()
    {
        write(first, "lib/i18n/hu.json", "first");
        // Exists only in the first folder and is the target of the escape attempts below.
        write(first, "outside.txt", "secret");
        write(second, "lib/i18n/hu.json", "second");
        write(second, "lib/i18n/en.json", "only second");
    }

    void readsFromTheFirstFolderThatHoldsTheAsset_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<QByteArray>>("content");
        QTest::newRow("in both") << "lib/i18n/hu.json" << std::optional<QByteArray>("first");
        QTest::newRow("in the second") << "lib/i18n/en.json" << std::optional<QByteArray>("only second");
        QTest::newRow("in neither") << "lib/i18n/de.json" << std::optional<QByteArray>();
        // A folder is not an asset, so reading it gives nullopt.
        QTest::newRow("a folder") << "lib/i18n" << std::optional<QByteArray>();
        // A ".." that stays inside the folder resolves as usual.
        QTest::newRow("detour inside") << "lib/x/../i18n/en.json" << std::optional<QByteArray>("only second");
    }

    void readsFromTheFirstFolderThatHoldsTheAsset()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<QByteArray>, content);
        QCOMPARE(AssetLoader({first.path(), second.path()}).read(path), content);
    }

    void neverLeavesItsFolders_data()
    {
        QTest::addColumn<QString>("path");
        // Both temporary folders sit in the same system temporary directory, so "../<first
        // folder's name>" from inside the second folder would reach the first folder's file.
        QTest::newRow("parent") << "../" + QFileInfo(first.path()).fileName() + "/outside.txt";
        QTest::newRow("parent after a detour") << "lib/../../" + QFileInfo(first.path()).fileName() + "/outside.txt";
        QTest::newRow("absolute") << first.filePath("outside.txt");
        // An empty path must not name the folder itself.
        QTest::newRow("empty") << "";
    }

    void neverLeavesItsFolders()
    {
        QFETCH(QString, path);
        // Looks from inside the second folder, so each path would reach the first one.
        QCOMPARE(AssetLoader({second.path()}).locate(path), std::nullopt);
    }

    void defaultFoldersStartBesideTheExecutable()
    {
        // The build ships the catalogue beside the test executables.
        const std::optional<QString> found = AssetLoader().locate("lib/core/localization/i18n/languages.json");
        QVERIFY(found);
        QVERIFY(found->startsWith(QCoreApplication::applicationDirPath()));
    }
};

QTEST_GUILESS_MAIN(TestAssetLoader)
#include "test_asset_loader.moc"
