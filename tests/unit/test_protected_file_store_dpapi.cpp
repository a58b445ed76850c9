/*
 * Checks ProtectedFileStore on Windows against the real data-protection API. The file on disk must
 * be one protected blob whose plain bytes are a JSON object holding every key. A file protected by
 * other code must read back through the store. A file that no longer unprotects must make the next
 * store throw SecureStoreError and delete it. After construction, one unprotect serves every later
 * read, write and remove of that instance. All test functions share one QTemporaryDir and one
 * protector, so each test uses its own file name.
 */
#include "await_task.h"
#include "core/storage/protected_file_store.h"
#include "platform/windows/dpapi_protector.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The Windows data-protection API the store uses, counting how often a file is unprotected.
class CountingDpapiProtector : public DataProtector
{
public:
    // Protect passes straight through; only unprotect is counted, since loading the file is what
    // the last test measures.
    std::optional<QByteArray> protect(const QByteArray &plain) const override { return m_dpapi.protect(plain); }
    std::optional<QByteArray> unprotect(const QByteArray &protectedBytes) const override
    {
        // The counter is mutable because unprotect is const in DataProtector.
        ++unprotectCalls;
        return m_dpapi.unprotect(protectedBytes);
    }

    // Public, and shared by every test through the one protector, so a test must reset it before
    // counting.
    mutable int unprotectCalls = 0;

private:
    DpapiProtector m_dpapi;
};

// Gives empty bytes when the file cannot be opened, so a missing file compares as empty instead of
// stopping the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The store file as the Windows build writes it: the UTF-8 JSON object of all keys, protected
// as a whole for the current user.
class TestProtectedFileStoreDpapi : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    // One protector outlives every store the tests create, so its count spans store instances
    // unless reset.
    std::shared_ptr<CountingDpapiProtector> protector = std::make_shared<CountingDpapiProtector>();

private slots:
    void fileIsOneProtectedJsonObjectOfAllKeys()
    {
        const QString path = folder.filePath(QStringLiteral("written.dat"));
        ProtectedFileStore store(path, protector);
        // Both writes are awaited, so the file holds both keys before it is read back.
        awaitTask(store.write(QStringLiteral("access_token"), QStringLiteral("secret-token")));
        awaitTask(store.write(QStringLiteral("locale_code"), QStringLiteral("hu")));

        const QByteArray onDisk = readFile(path);
        // The raw bytes must not carry the token in plain text.
        QVERIFY(!onDisk.contains("secret-token"));
        // A fresh DpapiProtector, not the store's, unprotects the file, so the format can be read
        // by any code running as the same user.
        const std::optional<QByteArray> plain = DpapiProtector().unprotect(onDisk);
        QVERIFY(plain);
        // Comparing whole objects proves the two keys sit in one object and nothing else is stored
        // beside them.
        QCOMPARE(QJsonDocument::fromJson(*plain).object(),
                 (QJsonObject{{"access_token", "secret-token"}, {"locale_code", "hu"}}));
    }

    void readsAFileProtectedOutsideTheStore()
    {
        const QString path = folder.filePath(QStringLiteral("foreign.dat"));
        // The non-ASCII value checks that the store decodes the unprotected bytes as UTF-8.
        const std::optional<QByteArray> protectedBytes = DpapiProtector().protect(
            QStringLiteral(R"({"device_id":"abc","model":"Ős"})").toUtf8());
        QVERIFY(protectedBytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*protectedBytes);
        file.close();

        ProtectedFileStore store(path, protector);
        QCOMPARE(awaitTask(store.read(QStringLiteral("device_id"))), std::optional<QString>("abc"));
        QCOMPARE(awaitTask(store.read(QStringLiteral("model"))), std::optional(QStringLiteral("Ős")));
    }

    void tamperedFileIsDeleted()
    {
        const QString path = folder.filePath(QStringLiteral("tampered.dat"));
        ProtectedFileStore store(path, protector);
        awaitTask(store.write(QStringLiteral("theme_mode"), QStringLiteral("dark")));
        QByteArray bytes = readFile(path);
        // XOR with a nonzero byte always changes the last byte, so the protected blob no longer
        // verifies.
        bytes[bytes.size() - 1] = char(bytes.back() ^ 0x5a);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        // Found at the next start: the running store keeps what it wrote.
        ProtectedFileStore nextRun(path, protector);
        // A failed unprotect surfaces as a thrown error, not as an absent value.
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(nextRun.read(QStringLiteral("theme_mode"))));
        // The bad file is removed, so the next start begins with an empty store.
        QVERIFY(!QFile::exists(path));
    }

    void eachRunUnprotectsOnceAndReadsWhatTheLastOneWrote()
    {
        const QString path = folder.filePath(QStringLiteral("runs.dat"));
        {
            // Each block ends one store's lifetime before the next opens the same path.
            ProtectedFileStore first(path, protector);
            awaitTask(first.write(QStringLiteral("device_id"), QStringLiteral("abc")));
            awaitTask(first.write(QStringLiteral("access_token"), QStringLiteral("t1")));
            awaitTask(first.write(QStringLiteral("locale_code"), QStringLiteral("hu")));
        }
        {
            ProtectedFileStore second(path, protector);
            // Reset after construction, so only the unprotects done by this instance's calls are
            // counted.
            protector->unprotectCalls = 0;
            QCOMPARE(awaitTask(second.read(QStringLiteral("access_token"))), std::optional<QString>("t1"));
            awaitTask(second.write(QStringLiteral("access_token"), QStringLiteral("t2")));
            awaitTask(second.remove(QStringLiteral("locale_code")));
            QCOMPARE(awaitTask(second.read(QStringLiteral("access_token"))), std::optional<QString>("t2"));
            QCOMPARE(awaitTask(second.read(QStringLiteral("device_id"))), std::optional<QString>("abc"));
            // One unprotect: the first read loads the file, and the later write, remove and reads
            // use what was loaded.
            QCOMPARE(protector->unprotectCalls, 1);
        }
        ProtectedFileStore third(path, protector);
        QCOMPARE(awaitTask(third.read(QStringLiteral("device_id"))), std::optional<QString>("abc"));
        QCOMPARE(awaitTask(third.read(QStringLiteral("access_token"))), std::optional<QString>("t2"));
        // The removal was written to the file, so a new instance finds no locale.
        QCOMPARE(awaitTask(third.read(QStringLiteral("locale_code"))), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestProtectedFileStoreDpapi)
#include "test_protected_file_store_dpapi.moc"
