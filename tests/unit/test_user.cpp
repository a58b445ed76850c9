/*
 * Tests User's reading of service JSON, its cached form and its helpers. fromJson takes each field
 * from the first of its alternative keys that is present and not null. It throws FormatError when
 * a member has the wrong type, and turns created_at, given as seconds, milliseconds or ISO text,
 * into local time. toJson writes one fixed key set that fromJson reads back into an equal User.
 * The expected times assume a local zone two hours ahead of UTC in summer and one in winter.
 * Further tests cover copyWith, copyWithRecoveryCodes, displayName and initials.
 */
#include "core/network/format_error.h"
#include "features/auth/data/models/user.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <stdexcept>

namespace {

QJsonObject parsed(const char *json)
{
    // Invalid text or a non-object document yields an empty object.
    return QJsonDocument::fromJson(json).object();
}

// Local wall-clock time, so that a value left in UTC or another zone shows.
QString localTimeOf(const std::optional<QDateTime> &time)
{
    // Absent, non-local and local times each get a distinct text, so a value in UTC fails the
    // comparison even when it is the same instant.
    if (!time)
        return QStringLiteral("absent");
    if (time->timeSpec() != Qt::LocalTime)
        return QStringLiteral("not local: ") + time->toString(Qt::ISODateWithMs);
    return time->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The count as "left of total", for comparing and for messages.
QString countOf(const std::optional<User::RecoveryCodeCount> &count)
{
    return count ? QStringLiteral("%1 of %2").arg(count->left).arg(count->total) : QStringLiteral("unknown");
}

// A user with id "1", two-factor off, and no avatar or creation time; only the name and address
// vary.
User userNamed(const QString &fullName, const QString &email = QStringLiteral("jozsef@obralin.hu"))
{
    return User({
        .id = "1",
        .fullName = fullName,
        .email = email,
        .avatarUrl = std::nullopt,
        .twoFactorEnabled = false,
        .createdAt = std::nullopt,
    });
}

} // namespace

class TestUser : public QObject
{
    Q_OBJECT

private slots:
    // A failure here skips every other test, so the expected local times below are only checked in
    // a zone two hours ahead of UTC in May.
    void initTestCase()
    {
        // The conversions below are only tested when local time is not UTC.
        QCOMPARE(QDateTime(QDate(2024, 5, 1), QTime(12, 0)).offsetFromUtc(), 2 * 3600);
    }

    void readsEachFieldFromItsKeys_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("email");
        QTest::addColumn<std::optional<QString>>("avatarUrl");
        QTest::addColumn<bool>("twoFactorEnabled");

        const std::optional<QString> noAvatar;
        QTest::newRow("service form") << parsed(R"({"id": 7, "email": "anna@obralin.hu", "full_name": "Kiss Anna",
            "avatar_url": "avatars/a.png", "two_factor_enabled": true})")
                                      << "7" << "Kiss Anna" << "anna@obralin.hu"
                                      << std::optional<QString>("avatars/a.png") << true;
        QTest::newRow("alternative keys") << parsed(R"({"uuid": "u-1", "email": "b@obralin.hu", "name": "Bea",
            "avatarUrl": "avatars/b.png", "twoFactorEnabled": true})")
                                          << "u-1" << "Bea" << "b@obralin.hu"
                                          << std::optional<QString>("avatars/b.png") << true;
        // The first key of each pair wins: id over uuid, full_name over name, avatarUrl over
        // avatar_url, two_factor_enabled over twoFactorEnabled.
        QTest::newRow("first keys win") << parsed(R"({"id": "i", "uuid": "u", "full_name": "F", "name": "N", "email": "e",
            "avatarUrl": "camel", "avatar_url": "snake", "two_factor_enabled": false, "twoFactorEnabled": true})")
                                        << "i" << "F" << "e" << std::optional<QString>("camel") << false;
        // Null values fall through to the next key; the numeric uuid 15 becomes the text "15", and
        // the missing email reads as empty.
        QTest::newRow("null keys are skipped") << parsed(R"({"id": null, "uuid": 15, "full_name": null, "name": "N",
            "avatarUrl": null, "avatar_url": "snake", "two_factor_enabled": null, "twoFactorEnabled": true})")
                                               << "15" << "N" << "" << std::optional<QString>("snake") << true;
        // With neither id nor uuid, the identifier takes the email.
        QTest::newRow("identifier falls back to the address") << parsed(R"({"email": "c@obralin.hu"})")
                                                              << "c@obralin.hu" << "" << "c@obralin.hu" << noAvatar << false;
        // An empty object is not an error: text fields are empty, no avatar, two-factor off.
        QTest::newRow("empty object") << QJsonObject() << "" << "" << "" << noAvatar << false;
        // A fractional number is kept as its text, "12.5".
        QTest::newRow("identifier of any type") << parsed(R"({"id": 12.5, "email": "d"})") << "12.5" << "" << "d" << noAvatar << false;
        // 2^53 + 1 cannot be held exactly in a double, so the expected text shows the identifier
        // kept every digit.
        QTest::newRow("large numeric identifier") << parsed(R"({"id": 9007199254740993})") << "9007199254740993" << "" << ""
                                                  << noAvatar << false;
    }

    void readsEachFieldFromItsKeys()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, id);
        QFETCH(QString, fullName);
        QFETCH(QString, email);
        QFETCH(std::optional<QString>, avatarUrl);
        QFETCH(bool, twoFactorEnabled);

        const User user = User::fromJson(json);

        QCOMPARE(user.id(), id);
        QCOMPARE(user.fullName(), fullName);
        QCOMPARE(user.email(), email);
        QCOMPARE(user.avatarUrl(), avatarUrl);
        QCOMPARE(user.twoFactorEnabled(), twoFactorEnabled);
    }

    void rejectsMembersOfTheWrongType_data()
    {
        QTest::addColumn<QJsonObject>("json");

        QTest::newRow("email number") << parsed(R"({"email": 5})");
        QTest::newRow("full_name boolean") << parsed(R"({"full_name": true})");
        QTest::newRow("name list") << parsed(R"({"name": ["a"]})");
        QTest::newRow("avatarUrl object") << parsed(R"({"avatarUrl": {}})");
        QTest::newRow("avatar_url number") << parsed(R"({"avatar_url": 1})");
        QTest::newRow("two_factor_enabled text") << parsed(R"({"two_factor_enabled": "true"})");
        QTest::newRow("twoFactorEnabled number") << parsed(R"({"twoFactorEnabled": 1})");
        // Recovery code counts must be non-negative whole numbers that fit in an int, under either
        // key spelling.
        QTest::newRow("codes left as text") << parsed(R"({"recovery_codes_left": "7", "recovery_codes_total": 10})");
        QTest::newRow("codes total boolean") << parsed(R"({"recovery_codes_left": 7, "recovery_codes_total": true})");
        QTest::newRow("codes left with a fraction") << parsed(R"({"recovery_codes_left": 7.5, "recovery_codes_total": 10})");
        // -1 is refused, though 0 is a valid count.
        QTest::newRow("codes left negative") << parsed(R"({"recovery_codes_left": -1, "recovery_codes_total": 10})");
        // 2^31 is one past the largest int.
        QTest::newRow("codes total beyond an int") << parsed(R"({"recovery_codes_left": 7, "recovery_codes_total": 2147483648})");
        QTest::newRow("recoveryCodesLeft list") << parsed(R"({"recoveryCodesLeft": [7], "recovery_codes_total": 10})");
        // A count of the wrong type is refused even without the other number.
        QTest::newRow("codes left alone, as text") << parsed(R"({"recovery_codes_left": "7"})");
    }

    void readsTheRecoveryCodeCount_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("count");

        // A count needs both left and total; the result reads "left of total".
        QTest::newRow("service keys") << parsed(R"({"two_factor_enabled": true, "recovery_codes_left": 7, "recovery_codes_total": 10})")
                                      << "7 of 10";
        QTest::newRow("camel-case keys") << parsed(R"({"recoveryCodesLeft": 2, "recoveryCodesTotal": 10})") << "2 of 10";
        QTest::newRow("first keys win") << parsed(R"({"recovery_codes_left": 3, "recoveryCodesLeft": 9,
            "recovery_codes_total": 10, "recoveryCodesTotal": 12})") << "3 of 10";
        QTest::newRow("null keys are skipped") << parsed(R"({"recovery_codes_left": null, "recoveryCodesLeft": 4,
            "recovery_codes_total": null, "recoveryCodesTotal": 10})") << "4 of 10";
        QTest::newRow("none left") << parsed(R"({"recovery_codes_left": 0, "recovery_codes_total": 10})") << "0 of 10";
        QTest::newRow("largest int") << parsed(R"({"recovery_codes_left": 2147483647, "recovery_codes_total": 2147483647})")
                                     << "2147483647 of 2147483647";
        // A missing or null half gives an unknown count, not an error.
        QTest::newRow("an older service's record") << parsed(R"({"two_factor_enabled": true})") << "unknown";
        QTest::newRow("both null") << parsed(R"({"recovery_codes_left": null, "recovery_codes_total": null})") << "unknown";
        QTest::newRow("left without total") << parsed(R"({"recovery_codes_left": 7})") << "unknown";
        QTest::newRow("total without left") << parsed(R"({"recovery_codes_total": 10, "recovery_codes_left": null})") << "unknown";
    }

    void readsTheRecoveryCodeCount()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, count);

        // countOf turns the optional count into text, so unknown and known counts compare alike.
        QCOMPARE(countOf(User::fromJson(json).recoveryCodes()), count);
    }

    void rejectsMembersOfTheWrongType()
    {
        QFETCH(QJsonObject, json);
        // Every wrong-typed member throws, even when the other fields would read.
        QVERIFY_THROWS_EXCEPTION(FormatError, User::fromJson(json));
    }

    void readsTheCreationTime_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("createdAt");

        // 2024-05-01T14:03:22Z is 16:03:22 in Budapest (summer time).
        QTest::newRow("seconds") << parsed(R"({"created_at": 1714572202})") << "2024-05-01 16:03:22.000";
        // Above 10^12 the value is taken as milliseconds, so the .123 survives.
        QTest::newRow("milliseconds") << parsed(R"({"created_at": 1714572202123})") << "2024-05-01 16:03:22.123";
        QTest::newRow("camel-case key") << parsed(R"({"createdAt": 1714572202})") << "2024-05-01 16:03:22.000";
        // Midnight UTC on 1 January shows as 01:00: the winter offset is one hour.
        QTest::newRow("winter time") << parsed(R"({"created_at": 1704067200})") << "2024-01-01 01:00:00.000";
        QTest::newRow("epoch") << parsed(R"({"created_at": 0})") << "1970-01-01 01:00:00.000";
        // One day before the epoch; negative seconds are allowed.
        QTest::newRow("negative seconds") << parsed(R"({"created_at": -86400})") << "1969-12-31 01:00:00.000";
        // 10^12 is the largest count of seconds; 10^12 + 1 is milliseconds.
        QTest::newRow("10^12 is seconds") << parsed(R"({"created_at": 1000000000000})") << "33658-09-27 03:46:40.000";
        // 10^12 + 1 ms is 1,000,000,000.001 s, which is 01:46:40.001 UTC, plus two hours of summer
        // time.
        QTest::newRow("10^12 + 1 is milliseconds") << parsed(R"({"created_at": 1000000000001})") << "2001-09-09 03:46:40.001";
        // The cut-off looks only at size, so this value is read as seconds and lands in year
        // 33658.
        QTest::newRow("early instant in milliseconds reads as seconds")
            << parsed(R"({"created_at": 999999999999})") << "33658-09-27 03:46:39.000";
        QTest::newRow("ISO with Z") << parsed(R"({"created_at": "2024-05-01T14:03:22Z"})") << "2024-05-01 16:03:22.000";
        // ISO text without a zone is taken as local time and kept unchanged.
        QTest::newRow("ISO without zone") << parsed(R"({"created_at": "2024-05-01T14:03:22"})") << "2024-05-01 14:03:22.000";
        // 14:03:22 at +05:30 is 08:33:22 UTC, which is 10:33:22 local.
        QTest::newRow("ISO with offset") << parsed(R"({"created_at": "2024-05-01T14:03:22+05:30"})") << "2024-05-01 10:33:22.000";
        QTest::newRow("ISO with fraction") << parsed(R"({"created_at": "2024-05-01T14:03:22.5Z"})") << "2024-05-01 16:03:22.500";
        // A date alone reads as local midnight.
        QTest::newRow("ISO date only") << parsed(R"({"created_at": "2024-05-01"})") << "2024-05-01 00:00:00.000";
        // The expanded year form, with a sign and six digits, is accepted.
        QTest::newRow("ISO with an expanded year") << parsed(R"({"created_at": "+033658-09-27T01:46:40Z"})")
                                                   << "33658-09-27 03:46:40.000";
        QTest::newRow("null falls to createdAt") << parsed(R"({"created_at": null, "createdAt": 1714572202})")
                                                 << "2024-05-01 16:03:22.000";
        QTest::newRow("missing") << QJsonObject() << "absent";
        QTest::newRow("text that is no date") << parsed(R"({"created_at": "tegnap"})") << "absent";
        // A wrong-typed or unparseable created_at reads as absent instead of throwing FormatError,
        // unlike the other fields.
        QTest::newRow("number with a fraction") << parsed(R"({"created_at": 1714572202.5})") << "absent";
        QTest::newRow("boolean") << parsed(R"({"created_at": true})") << "absent";
    }

    void readsTheCreationTime()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, createdAt);

#ifdef Q_OS_WIN
        // Qt reads local time there through the C runtime, which knows no time before 1970 or
        // after 3000, and shows such an instant in UTC.
        const std::optional<QDateTime> instant = User::fromJson(json).createdAt();
        // The year is taken in UTC, so the skip does not depend on the local conversion being
        // tested.
        if (instant && (instant->toUTC().date().year() < 1970 || instant->toUTC().date().year() > 3000))
            QSKIP("Windows' C runtime has no local time outside 1970 to 3000");
#endif
        QCOMPARE(localTimeOf(User::fromJson(json).createdAt()), createdAt);
    }

    void secondsAndMillisecondsGiveTheSameInstant()
    {
        // Each value times 1000 exceeds 10^12, so the product takes the milliseconds branch while
        // the plain value takes the seconds branch.
        for (const qint64 seconds : {qint64(1000000001), qint64(1714572202), qint64(4102444800)}) {
            const auto createdAt = [](qint64 value) {
                return User::fromJson(QJsonObject{{"created_at", value}}).createdAt();
            };
            QCOMPARE(createdAt(seconds * 1000), createdAt(seconds));
        }
    }

    void rejectsACreationTimeNoDateHolds_data()
    {
        QTest::addColumn<QJsonObject>("json");

        // Read as seconds, this times 1000 does not fit in 64 bits.
        QTest::newRow("beyond 64 bits of milliseconds") << QJsonObject{{"created_at", qint64(-9000000000000000000)}};
        // Read as seconds, this is far beyond 100,000,000 days (8.64e12 seconds), although times
        // 1000 it would still fit in 64 bits.
        QTest::newRow("seconds beyond 100,000,000 days") << QJsonObject{{"created_at", qint64(-4001844674551616)}};
        // Above 10^12, so milliseconds; 100,000,000 days is 8.64e15 ms, and this is one past it.
        QTest::newRow("milliseconds beyond 100,000,000 days")
            << QJsonObject{{"created_at", qint64(8640000000000001)}};
    }

    void rejectsACreationTimeNoDateHolds()
    {
        QFETCH(QJsonObject, json);

        // Out-of-range instants throw std::range_error, not FormatError.
        QVERIFY_THROWS_EXCEPTION(std::range_error, User::fromJson(json));
    }

    void writesTheCachedForm()
    {
        const User user = User::fromJson(parsed(R"({"id": 7, "email": "anna@obralin.hu", "full_name": "Kiss Anna",
            "avatar_url": "avatars/a.png", "two_factor_enabled": true, "created_at": "2024-05-01T14:03:22Z",
            "recoveryCodesLeft": 7, "recoveryCodesTotal": 10})"));

        // The cached form uses a text id, full_name, camel-case avatarUrl, and local ISO time
        // without a zone to milliseconds.
        const QJsonObject cached = parsed(R"({"id": "7", "full_name": "Kiss Anna", "email": "anna@obralin.hu",
            "avatarUrl": "avatars/a.png", "two_factor_enabled": true, "created_at": "2024-05-01T16:03:22.000",
            "recovery_codes_left": 7, "recovery_codes_total": 10})");
        // Missing optional fields are written as null, not left out.
        const QJsonObject cachedWithoutOptionals = parsed(R"({"id": "1", "full_name": "x", "email": "jozsef@obralin.hu",
            "avatarUrl": null, "two_factor_enabled": false, "created_at": null,
            "recovery_codes_left": null, "recovery_codes_total": null})");

        QCOMPARE(user.toJson(), cached);
        QCOMPARE(userNamed("x").toJson(), cachedWithoutOptionals);
    }

    void writesLocalTimeWhateverTheZoneItWasGiven()
    {
        const User user({
            .id = "1",
            .fullName = {},
            .email = {},
            .avatarUrl = std::nullopt,
            .twoFactorEnabled = false,
            .createdAt = QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC),
        });

        // Noon UTC on 1 January becomes 13:00, written in local time without a zone.
        QCOMPARE(user.toJson().value("created_at").toString(), QStringLiteral("2024-01-01T13:00:00.000"));
    }

    void readsBackWhatItWrites_data()
    {
        QTest::addColumn<QJsonObject>("reply");

        QTest::newRow("everything, summer") << parsed(R"({"id": 7, "email": "anna@obralin.hu", "full_name": "Kiss Ánna",
            "avatar_url": "avatars/a.png", "two_factor_enabled": true, "created_at": "2024-05-01T14:03:22.123Z"})");
        QTest::newRow("winter, milliseconds") << parsed(R"({"uuid": "u-1", "email": "b@obralin.hu", "created_at": 1704067200042})");
        // Years beyond four digits are cached in ISO 8601's expanded form.
        QTest::newRow("local time after the year 9999") << parsed(R"({"created_at": "9999-12-31T23:30:00Z"})");
        // The expanded year must survive the round trip.
        QTest::newRow("10^12 seconds, year 33658") << parsed(R"({"created_at": 1000000000000})");
        // 26 March 02:06 local time, which does not exist in 2000.
        QTest::newRow("year 15452, a time missing from 2000") << parsed(R"({"created_at": 425458141616})");
        // Year 0 in ISO form, one before 1 AD.
        QTest::newRow("1 BC") << parsed(R"({"created_at": -62198755200})");
        // Exactly 100,000,000 days before the epoch, the limit that is still accepted.
        QTest::newRow("100,000,000 days before the epoch") << parsed(R"({"created_at": -8640000000000})");
        QTest::newRow("recovery codes counted") << parsed(R"({"two_factor_enabled": true, "recovery_codes_left": 2,
            "recovery_codes_total": 10})");
        // Only left is given, so the count is unknown before and after the round trip.
        QTest::newRow("recovery codes half counted") << parsed(R"({"two_factor_enabled": true, "recovery_codes_left": 2})");
        QTest::newRow("nothing optional") << parsed(R"({"email": "c@obralin.hu"})");
        QTest::newRow("empty") << QJsonObject();
    }

    void readsBackWhatItWrites()
    {
        QFETCH(QJsonObject, reply);
        const User user = User::fromJson(reply);

        const User cached = User::fromJson(user.toJson());

        // Time and count are also compared as text, so a mismatch shows readably in the failure.
        QVERIFY(cached == user);
        QCOMPARE(localTimeOf(cached.createdAt()), localTimeOf(user.createdAt()));
        QCOMPARE(countOf(cached.recoveryCodes()), countOf(user.recoveryCodes()));
    }

    // A record cached before the count existed reads as one whose count is unknown.
    void readsARecordCachedBeforeTheCount()
    {
        // No recovery code keys, so reading must not require them.
        const User user = User::fromJson(parsed(R"({"id": "7", "full_name": "Kiss Anna", "email": "anna@obralin.hu",
            "avatarUrl": null, "two_factor_enabled": true, "created_at": "2024-05-01T16:03:22.000"})"));

        QVERIFY(user.twoFactorEnabled());
        QCOMPARE(countOf(user.recoveryCodes()), QStringLiteral("unknown"));
    }

    void copyWithChangesOnlyTheTwoFactorFlag()
    {
        const User user = User::fromJson(parsed(R"({"id": 7, "email": "a@b.hu", "full_name": "A",
            "avatar_url": "u", "two_factor_enabled": false, "created_at": 1714572202})"));

        // Only the flag changes; copying back gives a User equal to the original, which itself
        // stays unchanged.
        const User enabled = user.copyWith(true);

        QVERIFY(enabled.twoFactorEnabled());
        QVERIFY(enabled.copyWith(false) == user);
        QVERIFY(!user.twoFactorEnabled());
    }

    void copyWithRecoveryCodesChangesOnlyTheCount()
    {
        const User user = User::fromJson(parsed(R"({"id": 7, "email": "a@b.hu", "full_name": "A", "avatar_url": "u",
            "two_factor_enabled": true, "created_at": 1714572202, "recovery_codes_left": 1, "recovery_codes_total": 10})"));

        const User renewed = user.copyWithRecoveryCodes(User::RecoveryCodeCount{.left = 10, .total = 10});

        QCOMPARE(countOf(renewed.recoveryCodes()), QStringLiteral("10 of 10"));
        QVERIFY(renewed.copyWithRecoveryCodes(User::RecoveryCodeCount{.left = 1, .total = 10}) == user);
        // Passing nullopt makes the count unknown.
        QCOMPARE(countOf(user.copyWithRecoveryCodes(std::nullopt).recoveryCodes()), QStringLiteral("unknown"));
        QCOMPARE(countOf(user.recoveryCodes()), QStringLiteral("1 of 10"));
    }

    void displayNameFallsBackToTheAddress()
    {
        QCOMPARE(userNamed("Kiss Anna").displayName(), QStringLiteral("Kiss Anna"));
        // An empty full name falls back to the email.
        QCOMPARE(userNamed("").displayName(), QStringLiteral("jozsef@obralin.hu"));
    }

    void initials_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("initials");

        // Two or more words give the first letters of the first and last words, upper-cased.
        QTest::newRow("two words") << "ab cd" << "x@y.hu" << "AC";
        // One word gives its first two letters; a one-letter word gives one.
        QTest::newRow("one word") << "xyz" << "x@y.hu" << "XY";
        QTest::newRow("one letter") << "x" << "x@y.hu" << "X";
        // Leading, trailing and repeated spaces and tabs separate words; é upper-cases to É.
        QTest::newRow("middle words ignored, extra spaces") << "  éf   gh\tij  " << "x@y.hu" << "ÉI";
        QTest::newRow("no-break space separates") << QString("ab\u00a0cd") << "x@y.hu" << "AC";
        // Only an empty name falls back to the address; a name of spaces gives "?" instead.
        QTest::newRow("no name takes the address") << "" << "jo@obralin.hu" << "JO";
        QTest::newRow("blank name") << "   " << "jo@obralin.hu" << "?";
        QTest::newRow("nothing") << "" << "" << "?";
        // Counted in UTF-16 code units: an astral letter is two of them.
        QTest::newRow("astral first letter") << QString::fromUtf8("𝒜lma") << "x@y.hu" << QString::fromUtf8("𝒜");
    }

    void initials()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, email);
        QFETCH(QString, initials);

        QCOMPARE(userNamed(fullName, email).initials(), initials);
    }
};

QTEST_GUILESS_MAIN(TestUser)
#include "test_user.moc"
