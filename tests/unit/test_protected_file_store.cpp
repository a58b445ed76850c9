#include "core/storage/protected_file_store.h"

#include "await_task.h"
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands in for the platform's protection: a marker and reversed bytes, so that the
// plain text never appears in the file and damaged content is recognised.
class ReversingProtector : public DataProtector
{
public:
    std::optional<QByteArray> protect(const QByteArray &plain) const override
    {
        return marker + reversed(plain);
    }

    std::optional<QByteArray> unprotect(const QByteArray &protectedBytes) const override
    {
        if (!protectedBytes.startsWith(marker))
            return std::nullopt;
        return reversed(protectedBytes.mid(marker.size()));
    }

private:
    static QByteArray reversed(QByteArray bytes)
    {
        std::reverse(bytes.begin(), bytes.end());
        return bytes;
    }

    const QByteArray marker = "PROTECTED:";
};

} // namespace

class TestProtectedFileStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    QString path;
    std::shared_ptr<ReversingProtector> protector = std::make_shared<ReversingProtector>();

    QByteArray plainFileContent() const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return protector->unprotect(file.readAll()).value_or(QByteArray());
    }

    void writeRawFile(const QByteArray &bytes) const
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void init() { path = folder.filePath(QStringLiteral("nested/store.dat")); }
    void cleanup() { QFile::remove(path); }

    void keepsAllKeysInOneProtectedJsonObject()
    {
        ProtectedFileStore store(path, protector);
        awaitTask(store.write(QStringLiteral("access_token"), QStringLiteral("secret-token")));
        awaitTask(store.write(QStringLiteral("locale_code"), QStringLiteral("hu")));
        awaitTask(store.write(QStringLiteral("locale_code"), QStringLiteral("en")));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("secret-token"));
        QCOMPARE(QJsonDocument::fromJson(plainFileContent()).object(),
                 (QJsonObject{{"access_token", "secret-token"}, {"locale_code", "en"}}));
    }

    void anotherHandleSeesTheSameData()
    {
        awaitTask(ProtectedFileStore(path, protector).write(QStringLiteral("device_id"), QStringLiteral("abc")));
        ProtectedFileStore other(path, protector);
        QCOMPARE(awaitTask(other.read(QStringLiteral("device_id"))), std::optional<QString>("abc"));
        QCOMPARE(awaitTask(other.read(QStringLiteral("missing"))), std::nullopt);
    }

    void deleteRemovesOnlyThatKey()
    {
        ProtectedFileStore store(path, protector);
        awaitTask(store.write(QStringLiteral("a"), QStringLiteral("1")));
        awaitTask(store.write(QStringLiteral("b"), QStringLiteral("2")));
        awaitTask(store.remove(QStringLiteral("a")));
        awaitTask(store.remove(QStringLiteral("never-stored")));
        QCOMPARE(QJsonDocument::fromJson(plainFileContent()).object(), (QJsonObject{{"b", "2"}}));
    }

    void missingFileReadsAsEmpty()
    {
        ProtectedFileStore store(path, protector);
        QCOMPARE(awaitTask(store.read(QStringLiteral("device_id"))), std::nullopt);
        QVERIFY(!QFile::exists(path));
    }

    void unreadableFileIsDeletedAndTheReadFails_data()
    {
        QTest::addColumn<QByteArray>("fileContent");
        QTest::newRow("not protected for this user") << QByteArray("garbage");
        QTest::newRow("protected array") << *ReversingProtector().protect(R"(["a"])");
        QTest::newRow("protected non-json") << *ReversingProtector().protect("{oops");
    }

    void unreadableFileIsDeletedAndTheReadFails()
    {
        QFETCH(QByteArray, fileContent);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeRawFile(fileContent);

        ProtectedFileStore store(path, protector);
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(store.read(QStringLiteral("device_id"))));
        QVERIFY(!QFile::exists(path));
        // What comes after starts from an empty store.
        awaitTask(store.write(QStringLiteral("theme_mode"), QStringLiteral("dark")));
        QCOMPARE(QJsonDocument::fromJson(plainFileContent()).object(), (QJsonObject{{"theme_mode", "dark"}}));
    }
};

QTEST_GUILESS_MAIN(TestProtectedFileStore)
#include "test_protected_file_store.moc"
