/*
 * Tests ProtectedFileStore, which keeps every key in one JSON object held in a single file and
 * passed through a DataProtector. ReversingProtector stands in for the platform's protection and
 * counts its calls, so tests can check that a store unprotects the file once and protects it once
 * per effective change. Each test works on a path in a not-yet-created subfolder of a
 * QTemporaryDir, with counters zeroed in init and the file removed in cleanup. On Unix,
 * FileSizeLimit makes a rewrite fail part-way, showing that a failed change leaves the old file,
 * no stray files and the old entries in memory.
 */
#include "core/storage/protected_file_store.h"

#include "await_task.h"
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

// Lets an optional text be a QTest column, where absence means deleting the key.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Stands in for the platform's protection: a marker and reversed bytes, so that the
// plain text never appears in the file and damaged content is recognised. Counts its calls,
// which stand for the platform's costly ones.
class ReversingProtector : public DataProtector
{
public:
    std::optional<QByteArray> protect(const QByteArray &plain) const override
    {
        ++protectCalls;
        return marker + reversed(plain);
    }

    std::optional<QByteArray> unprotect(const QByteArray &protectedBytes) const override
    {
        ++unprotectCalls;
        // Returning nullopt for bytes without the marker is how foreign or damaged content reaches
        // the store.
        if (!protectedBytes.startsWith(marker))
            return std::nullopt;
        return reversed(protectedBytes.mid(marker.size()));
    }

    // Mutable because protect and unprotect are const overrides that still count.
    mutable int protectCalls = 0;
    mutable int unprotectCalls = 0;

private:
    static QByteArray reversed(QByteArray bytes)
    {
        std::reverse(bytes.begin(), bytes.end());
        return bytes;
    }

    const QByteArray marker = "PROTECTED:";
};

#ifdef Q_OS_UNIX
// While alive, no file of this process may grow beyond the given size: a write past it fails
// with EFBIG after writing what fits, rather than killing the process with SIGXFSZ.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored before the limit is lowered; only the soft limit changes and the hard
    // limit is kept, so the destructor can raise it back.
    explicit FileSizeLimit(rlim_t bytes)
        : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        const rlimit limited{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The old limit is restored before the old handler, so no write between the two can hit
        // the default action of SIGXFSZ.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Not copyable, so the restore runs once.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    void (*m_oldHandler)(int);
    rlimit m_old{};
};

QCoro::Task<> change(ProtectedFileStore &store, const QString &key, const std::optional<QString> &value)
{
    // An absent value deletes the key, so one helper drives all three rows of the failure test.
    return value ? store.write(key, *value) : store.remove(key);
}
#endif

} // namespace

class TestProtectedFileStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    QString path;
    // Shared by every test; init zeroes its counters.
    std::shared_ptr<ReversingProtector> protector = std::make_shared<ReversingProtector>();

    // Returns empty bytes when the file is missing or cannot be unprotected, so comparisons fail
    // instead of throwing. It calls unprotect, which raises unprotectCalls.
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
    void init()
    {
        // The subfolder does not exist yet, so the store must create it on first write.
        path = folder.filePath(QStringLiteral("nested/store.dat"));
        protector->protectCalls = protector->unprotectCalls = 0;
    }
    void cleanup() { QFile::remove(path); }

    void keepsAllKeysInOneProtectedJsonObject()
    {
        ProtectedFileStore store(path, protector);
        awaitTask(store.write(QStringLiteral("access_token"), QStringLiteral("secret-token")));
        awaitTask(store.write(QStringLiteral("locale_code"), QStringLiteral("hu")));
        // Writing a key again replaces its value.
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
        // Removing a key that was never stored is not an error.
        awaitTask(store.remove(QStringLiteral("never-stored")));
        QCOMPARE(QJsonDocument::fromJson(plainFileContent()).object(), (QJsonObject{{"b", "2"}}));
    }

    void missingFileReadsAsEmpty()
    {
        ProtectedFileStore store(path, protector);
        QCOMPARE(awaitTask(store.read(QStringLiteral("device_id"))), std::nullopt);
        // Reading alone never creates the file.
        QVERIFY(!QFile::exists(path));
    }

    void unreadableFileIsDeletedAndTheReadFails_data()
    {
        QTest::addColumn<QByteArray>("fileContent");
        QTest::newRow("not protected for this user") << QByteArray("garbage");
        // Valid protection over content that is not a JSON object, so the parsing check is covered
        // as well as the protection check. A separate instance keeps the shared counters
        // untouched.
        QTest::newRow("protected array") << *ReversingProtector().protect(R"(["a"])");
        QTest::newRow("protected non-json") << *ReversingProtector().protect("{oops");
    }

    void unreadableFileIsDeletedAndTheReadFails()
    {
        QFETCH(QByteArray, fileContent);
        // writeRawFile needs the folder to exist.
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeRawFile(fileContent);

        ProtectedFileStore store(path, protector);
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(store.read(QStringLiteral("device_id"))));
        QVERIFY(!QFile::exists(path));
        // What comes after starts from an empty store.
        awaitTask(store.write(QStringLiteral("theme_mode"), QStringLiteral("dark")));
        QCOMPARE(QJsonDocument::fromJson(plainFileContent()).object(), (QJsonObject{{"theme_mode", "dark"}}));
    }

    void fileIsUnprotectedOnceAndEachChangeProtectedOnce()
    {
        awaitTask(ProtectedFileStore(path, protector).write(QStringLiteral("device_id"), QStringLiteral("abc")));
        // unprotectCalls keeps running, so the expected 1 also covers the earlier handle's write.
        protector->protectCalls = 0;

        // A change as the first use still keeps what an earlier run stored.
        ProtectedFileStore store(path, protector);
        // The first write must load the earlier file, or device_id would be lost.
        awaitTask(store.write(QStringLiteral("access_token"), QStringLiteral("t1")));
        awaitTask(store.write(QStringLiteral("access_token"), QStringLiteral("t2")));
        for (int request = 0; request < 3; ++request) {
            QCOMPARE(awaitTask(store.read(QStringLiteral("access_token"))), std::optional<QString>("t2"));
            QCOMPARE(awaitTask(store.read(QStringLiteral("device_id"))), std::optional<QString>("abc"));
            QCOMPARE(awaitTask(store.read(QStringLiteral("missing"))), std::nullopt);
        }
        // Removing a missing key protects nothing, which keeps protectCalls at 2.
        awaitTask(store.remove(QStringLiteral("never-stored")));

        // Checked before plainFileContent, which itself calls unprotect.
        QCOMPARE(protector->unprotectCalls, 1);
        QCOMPARE(protector->protectCalls, 2);
        QCOMPARE(QJsonDocument::fromJson(plainFileContent()).object(),
                 (QJsonObject{{"device_id", "abc"}, {"access_token", "t2"}}));
    }

    void changeFailingHalfWayLeavesTheOldFileAndEntries_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<QString>>("value"); // absent: the key is deleted
        QTest::newRow("new key") << QStringLiteral("locale_code") << std::optional<QString>("hu");
        QTest::newRow("changed value") << QStringLiteral("theme_mode") << std::optional<QString>("light");
        QTest::newRow("deleted key") << QStringLiteral("theme_mode") << std::optional<QString>();
    }

    void changeFailingHalfWayLeavesTheOldFileAndEntries()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a file size limit");
#else
        QFETCH(QString, key);
        QFETCH(std::optional<QString>, value);
        // Large enough that the rewrite stops far into the new file.
        const QString avatar(64 * 1024, QLatin1Char('a'));
        ProtectedFileStore store(path, protector);
        awaitTask(store.write(QStringLiteral("avatar"), avatar));
        awaitTask(store.write(QStringLiteral("theme_mode"), QStringLiteral("dark")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray oldFile = file.readAll();
        file.close();
        // Read before the limit, so it reflects the entries as they were.
        const std::optional<QString> oldValue = awaitTask(store.read(key));

        {
            // Scoped so the limit is lifted before the checks below write anything.
            const FileSizeLimit limit(4096);
            QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(change(store, key, value)));
        }

        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), oldFile);
        file.close();
        // Hidden files are listed too, so no temporary file may remain beside the store's file.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(path).fileName()});
        // Neither this store nor the next run claims the change.
        QCOMPARE(awaitTask(store.read(key)), oldValue);
        ProtectedFileStore nextRun(path, protector);
        QCOMPARE(awaitTask(nextRun.read(key)), oldValue);
        QCOMPARE(awaitTask(nextRun.read(QStringLiteral("avatar"))), std::optional(avatar));

        // Without the limit the same change goes through.
        awaitTask(change(store, key, value));
        QCOMPARE(awaitTask(ProtectedFileStore(path, protector).read(key)), value);
#endif
    }
};

QTEST_GUILESS_MAIN(TestProtectedFileStore)
#include "test_protected_file_store.moc"
