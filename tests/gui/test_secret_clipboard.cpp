/*
 * Checks SecretClipboard through the application's real clipboard. Each copy must put the text
 * there along with extra formats whose names and exact bytes are checked one row at a time. The
 * text must go again when its time runs out or the helper is destroyed, but only if the clipboard
 * still holds that secret. init clears the clipboard before every row, so nothing left from an
 * earlier row counts as something copied since.
 */
#include "core/ui/secret_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Only compared for equality; nothing parses it.
const QString secret = QStringLiteral("JBFHX9CSUMMI2IFV");
const QString usersOwnText = QStringLiteral("something the user copied");

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// How a secret's time on the clipboard comes to an end.
enum class Ending { TimeOut, HelperGoes };

} // namespace

Q_DECLARE_METATYPE(Ending)

// Secrets copied for the user stay out of clipboard history and sync, and do not stay on the
// clipboard for good.
class TestSecretClipboard : public QObject
{
    Q_OBJECT

private slots:
    // Without this, a secret left over from the previous row could make a check of "nothing copied
    // since" pass or fail by accident.
    void init() { clipboard()->clear(); }

    void theSecretCarriesTheHintsThatKeepItOutOfHistoryAndSync_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("text") << QStringLiteral("text/plain") << secret.toUtf8();
        QTest::newRow("KDE password manager hint") << QStringLiteral("x-kde-passwordManagerHint") << QByteArray("secret");
        QTest::newRow("Windows: no clipboard monitors")
            << QStringLiteral("application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\"")
            << QByteArray("\x01\x00\x00\x00", 4);
        QTest::newRow("Windows: no clipboard history")
            << QStringLiteral("application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\"")
            << QByteArray(4, '\0');
        QTest::newRow("Windows: no cloud clipboard")
            << QStringLiteral("application/x-qt-windows-mime;value=\"CanUploadToCloudClipboard\"")
            << QByteArray(4, '\0');
    }

    void theSecretCarriesTheHintsThatKeepItOutOfHistoryAndSync()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);

        SecretClipboard secrets;
        secrets.copy(secret);

        // Reads back the formats that copy() set; when one is missing, the failure message lists
        // the formats that are there.
        const QMimeData *copied = clipboard()->mimeData();
        QVERIFY(copied);
        QVERIFY2(copied->hasFormat(format), qPrintable(copied->formats().join(u", ")));
        // The bytes are compared exactly, so a hint with the right name but other contents or
        // another length fails.
        QCOMPARE(copied->data(format), data);
    }

    void theSecretGoesWhenItsTimeEndsUnlessSomethingElseWasCopiedSince_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("userCopiedSince");
        QTest::addColumn<QString>("left");
        QTest::newRow("time-out, secret still there") << Ending::TimeOut << false << QString();
        QTest::newRow("time-out, user copied since") << Ending::TimeOut << true << usersOwnText;
        QTest::newRow("helper goes, secret still there") << Ending::HelperGoes << false << QString();
        QTest::newRow("helper goes, user copied since") << Ending::HelperGoes << true << usersOwnText;
    }

    void theSecretGoesWhenItsTimeEndsUnlessSomethingElseWasCopiedSince()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, userCopiedSince);
        QFETCH(QString, left);

        // In the HelperGoes rows the hour-long lifetime cannot pass during the test, so only
        // destroying the helper through reset() can end it. In the TimeOut rows 50 ms lets
        // expired.wait() catch the timer well within its default wait.
        auto secrets = std::make_unique<SecretClipboard>(ending == Ending::TimeOut ? 50ms : 1h);
        QSignalSpy expired(secrets.get(), &SecretClipboard::expired);
        secrets->copy(secret);
        QCOMPARE(clipboard()->text(), secret);
        // Stands in for the user's own copy. The left column then expects this text untouched
        // instead of an empty clipboard.
        if (userCopiedSince)
            clipboard()->setText(usersOwnText);

        if (ending == Ending::TimeOut)
            QVERIFY(expired.wait());
        else
            secrets.reset();

        // An empty QString means the secret was removed.
        QCOMPARE(clipboard()->text(), left);
    }

    void aNewSecretTakesTheOldOnesPlace()
    {
        SecretClipboard secrets(50ms);
        QSignalSpy expired(&secrets, &SecretClipboard::expired);
        secrets.copy(QStringLiteral("first"));
        // The second copy replaces the first while its time is still running. After a single
        // expiry the clipboard is empty, so neither "first" nor the secret stays behind.
        secrets.copy(secret);

        QVERIFY(expired.wait());
        QCOMPARE(clipboard()->text(), QString());
    }
};

QTEST_MAIN(TestSecretClipboard)
#include "test_secret_clipboard.moc"
