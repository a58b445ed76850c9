#include "core/localization/app_localizations.h"
#include "features/profile/presentation/widgets/last_seen_label.h"
#include "test_scope.h"

#include "await_task.h"

#include <QtTest>

using namespace std::chrono_literals;

class TestLastSeenLabel : public QObject
{
    Q_OBJECT

private:
    // Mid-morning in Budapest, so that a date 30 days back does not cross midnight.
    const QDateTime now{QDate(2024, 4, 4), QTime(10, 30)};

private slots:
    void initTestCase()
    {
        awaitTask(AppLocalizations::loadSupportedLanguages());
        useCatalogue("en");
    }

    void labelsByElapsedTime_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("lastSeen");
        QTest::addColumn<QString>("label");

        const auto before = [this](std::chrono::seconds elapsed) { return std::optional(now.addSecs(-elapsed.count())); };
        const AppLocalizations &texts = AppLocalizations::of();
        const auto count = [&texts](const char16_t *key, int value) { return texts.plural(QStringView(key), value); };
        QTest::newRow("59 s") << before(59s) << texts.t(u"sessions.now");
        QTest::newRow("2 h ahead") << before(-2h) << texts.t(u"sessions.now");
        QTest::newRow("60 s") << before(60s) << count(u"sessions.minutesAgo", 1);
        QTest::newRow("59 min 59 s") << before(59min + 59s) << count(u"sessions.minutesAgo", 59);
        QTest::newRow("60 min") << before(60min) << count(u"sessions.hoursAgo", 1);
        QTest::newRow("23 h 59 min") << before(23h + 59min) << count(u"sessions.hoursAgo", 23);
        QTest::newRow("24 h") << before(24h) << count(u"sessions.daysAgo", 1);
        QTest::newRow("29 d 23 h") << before(29 * 24h + 23h) << count(u"sessions.daysAgo", 29);
        QTest::newRow("30 d") << before(30 * 24h) << QStringLiteral("2024. 03. 05.");
        QTest::newRow("new year") << std::optional(QDateTime(QDate(2023, 1, 1), QTime(0, 5))) << QStringLiteral("2023. 01. 01.");
        QTest::newRow("never") << std::optional<QDateTime>() << texts.t(u"common.unknown");
    }

    void labelsByElapsedTime()
    {
        QFETCH(std::optional<QDateTime>, lastSeen);
        QFETCH(QString, label);
        QCOMPARE(lastSeenLabel(lastSeen, now, AppLocalizations::of()), label);
    }

    // The date is the one of the session's own local calendar, in one form in every language.
    void dateFormIsTheSameInHungarian()
    {
        useCatalogue("hu");
        QCOMPARE(lastSeenLabel(QDateTime(QDate(2024, 3, 4), QTime(23, 59)), now, AppLocalizations::of()),
                 QStringLiteral("2024. 03. 04."));
        useCatalogue("en");
    }
};

QTEST_MAIN(TestLastSeenLabel)
#include "test_last_seen_label.moc"
