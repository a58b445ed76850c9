/*
 * Checks the form validators against the English catalogue, loaded once in initTestCase. Each data
 * function builds rows of input and expected outcome, and its paired test fetches the row and
 * compares the validator's result. Expected messages are looked up in the catalogue by key, so the
 * tests compare against catalogue text rather than fixed strings, and an empty optional stands for
 * an accepted value. requiredField is checked only for naming its label, and isCompleteCode for a
 * plain bool.
 */
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/utils/validators.h"

#include <QtTest>

// Registers std::optional<QString> with the meta-type system so QTest data columns can hold it.
Q_DECLARE_METATYPE(std::optional<QString>)

// The field checks against the shipped English catalogue: each case names the key whose text
// the check must give, or none for an accepted value.
class TestValidators : public QObject
{
    Q_OBJECT

private:
    AppLocalizations english{QLocale(QLocale::English)};

    // A null key yields nullopt, the accepted outcome; any other key is resolved through the
    // catalogue, which initTestCase loads before any data function runs.
    std::optional<QString> text(const char *key) const
    {
        if (!key)
            return std::nullopt;
        return english.t(QString::fromLatin1(key));
    }

private slots:
    // Blocks until the asynchronous load completes; a false result stops the run before any row is
    // built.
    void initTestCase() { QVERIFY(awaitTask(english.load())); }

    void email_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<QString>>("message");

        const auto required = text("validators.emailRequired");
        const auto invalid = text("validators.emailInvalid");
        QTest::newRow("empty") << "" << required;
        QTest::newRow("only white space") << " \t " << required;
        // Surrounding spaces are accepted while a space or line break inside is rejected, and an
        // all-blank value gets the required message, so the value is judged after trimming its
        // ends.
        QTest::newRow("surrounding spaces") << "  anna@example.hu  " << std::optional<QString>();
        QTest::newRow("dots and plus, three labels") << "anna.kiss+news@mail.example.hu" << std::optional<QString>();
        QTest::newRow("underscore and hyphen") << "a_b@my-host.co" << std::optional<QString>();
        QTest::newRow("capitals") << "ANNA@EXAMPLE.HU" << std::optional<QString>();
        QTest::newRow("last label of one character") << "anna@example.h" << invalid;
        QTest::newRow("no dot after @") << "anna@examplehu" << invalid;
        QTest::newRow("accented local part") << "andré@example.hu" << invalid;
        QTest::newRow("accented domain") << "anna@példa.hu" << invalid;
        // Together with the accented rows, this shows that only ASCII characters pass, even where
        // Unicode counts a character as a letter or digit.
        QTest::newRow("non-ASCII digit") << "anna\u0663@example.hu" << invalid;
        QTest::newRow("two @") << "anna@@example.hu" << invalid;
        QTest::newRow("empty label") << "anna@.hu" << invalid;
        QTest::newRow("space inside") << "anna kiss@example.hu" << invalid;
        QTest::newRow("second address on a new line") << "anna@example.hu\nbela@example.hu" << invalid;
    }

    void email()
    {
        QFETCH(QString, value);
        QFETCH(std::optional<QString>, message);
        QCOMPARE(Validators::email(value, english), message);
    }

    void password_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<QString>>("message");

        const auto tooShort = text("validators.passwordLength");
        QTest::newRow("empty") << "" << text("validators.passwordRequired");
        QTest::newRow("seven characters") << "abcdefg" << tooShort;
        QTest::newRow("eight characters") << "abcdefgh" << std::optional<QString>();
        // Unlike the e-mail check, the password is not trimmed: eight spaces pass, and the leading
        // space brings " abcdefg" to eight characters.
        QTest::newRow("eight spaces, not trimmed") << "        " << std::optional<QString>();
        QTest::newRow("seven letters with spaces around") << " abcdefg" << std::optional<QString>();
        // Lengths count UTF-16 code units: each of these emoji is two.
        QTest::newRow("four emoji are eight units") << "😀😀😀😀" << std::optional<QString>();
        QTest::newRow("three emoji are six units") << "😀😀😀" << tooShort;
    }

    void password()
    {
        QFETCH(QString, value);
        QFETCH(std::optional<QString>, message);
        QCOMPARE(Validators::password(value, english), message);
    }

    void requiredFieldNamesTheLabel_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("empty") << "" << false;
        QTest::newRow("only spaces") << "   " << false;
        QTest::newRow("a name") << " Kiss Anna " << true;
    }

    void requiredFieldNamesTheLabel()
    {
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        // Checks only that the label replaces the {label} placeholder, not the full wording, so
        // the test holds whatever text the catalogue gives.
        const std::optional<QString> message = Validators::requiredField(value, QStringLiteral("Full name"), english);
        QCOMPARE(!message.has_value(), accepted);
        if (message) {
            QVERIFY(message->contains(QStringLiteral("Full name")));
            QVERIFY(!message->contains(QStringLiteral("{label}")));
        }
    }

    void confirmPassword_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("password");
        QTest::addColumn<std::optional<QString>>("message");

        const auto mismatch = text("validators.passwordMismatch");
        QTest::newRow("same") << "Secret123" << "Secret123" << std::optional<QString>();
        // The comparison is exact, sensitive to case and spaces, and leaves emptiness to the
        // password check, so two empty values match.
        QTest::newRow("both empty: emptiness is not its check") << "" << "" << std::optional<QString>();
        QTest::newRow("other case") << "secret123" << "Secret123" << mismatch;
        QTest::newRow("trailing space") << "Secret123 " << "Secret123" << mismatch;
        QTest::newRow("empty against a password") << "" << "Secret123" << mismatch;
    }

    void confirmPassword()
    {
        QFETCH(QString, value);
        QFETCH(QString, password);
        QFETCH(std::optional<QString>, message);
        QCOMPARE(Validators::confirmPassword(value, password, english), message);
    }

    void isCompleteCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("complete");

        QTest::newRow("empty") << "" << false;
        QTest::newRow("six spaces") << "      " << false;
        // " 12345" is six characters yet incomplete while "  123456 " is nine and complete, so
        // length is counted after trimming; six is the threshold, so "abcd-e" reaches it and
        // "abcd" does not, and letters or hyphens are not rejected here.
        QTest::newRow("five digits with a space before them") << " 12345" << false;
        QTest::newRow("six digits") << "123456" << true;
        QTest::newRow("six digits, surrounding spaces") << "  123456 " << true;
        QTest::newRow("six letters: the service judges them") << "abcdef" << true;
        QTest::newRow("first group of a recovery code") << "abcd" << false;
        QTest::newRow("recovery code, cut after six") << "abcd-e" << true;
        QTest::newRow("whole recovery code") << "abcd-efgh-ijkl-mnop" << true;
    }

    // One rule for every form that takes a two-factor code, whichever kind of code.
    void isCompleteCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, complete);
        QCOMPARE(Validators::isCompleteCode(code), complete);
    }
};

QTEST_GUILESS_MAIN(TestValidators)
#include "test_validators.moc"
