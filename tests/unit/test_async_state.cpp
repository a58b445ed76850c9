/*
 * Checks AsyncState<int> through its factories and transitions. Each row of the table is a state
 * built by chaining data, failure, loading, failed, refreshing or reloading. The test compares its
 * view, its current value and whether it holds an error. A separate test pins which transitions
 * count as loading and as refreshing.
 */
#include "core/scope/async_state.h"

#include <QtTest>

#include <stdexcept>

using State = AsyncState<int>;

// Lets the view enum be a QTest data column.
Q_DECLARE_METATYPE(State::View)

namespace {

// A fresh exception pointer for each failure row.
std::exception_ptr boom()
{
    return std::make_exception_ptr(std::runtime_error("boom"));
}

} // namespace

class TestAsyncState : public QObject
{
    Q_OBJECT

private slots:
    // The transitions controllers go through, and what a view offering loading, error and
    // data views shows for each, and what a view that only wants the value gets.
    void transitions_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<State::View>("view");
        QTest::addColumn<std::optional<int>>("currentValue");
        QTest::addColumn<bool>("hasError");

        const State data = State::data(1);
        const State failed = State::failure(boom());
        // Failing after data keeps the last value, as the "error keeps last value" row expects.
        const State failedAfterData = data.failed(boom());

        QTest::newRow("first load") << State::loading() << State::View::Loading << std::optional<int>() << false;
        QTest::newRow("data") << data << State::View::Data << std::optional(1) << false;
        QTest::newRow("error") << failed << State::View::Error << std::optional<int>() << true;
        QTest::newRow("error keeps last value") << failedAfterData << State::View::Error << std::optional(1) << true;
        QTest::newRow("refresh keeps data on screen") << data.refreshing() << State::View::Data << std::optional(1) << false;
        QTest::newRow("refresh keeps error on screen") << failedAfterData.refreshing() << State::View::Error << std::optional(1) << true;
        // Refreshing a state that never had data still shows Loading.
        QTest::newRow("refresh of first load") << State::loading().refreshing() << State::View::Loading << std::optional<int>() << false;
        // Reloading shows Loading even though the value is kept, and it drops any error.
        QTest::newRow("rebuild keeps value, shows loading") << data.reloading() << State::View::Loading << std::optional(1) << false;
        QTest::newRow("rebuild drops error") << failedAfterData.reloading() << State::View::Loading << std::optional(1) << false;
        // Built directly with data(2), not from a refreshing state.
        QTest::newRow("data after refresh") << State::data(2) << State::View::Data << std::optional(2) << false;
    }

    void transitions()
    {
        QFETCH(State, state);
        QFETCH(State::View, view);
        QFETCH(std::optional<int>, currentValue);
        QFETCH(bool, hasError);
        QCOMPARE(state.view(), view);
        QCOMPARE(state.currentValue(), currentValue);
        QCOMPARE(state.hasError(), hasError);
    }

    void refreshingIsLoading()
    {
        const State refreshing = State::data(1).refreshing();
        // A refresh counts as loading as well as refreshing, while a reload is loading but not
        // refreshing.
        QVERIFY(refreshing.isLoading());
        QVERIFY(refreshing.isRefreshing());
        QVERIFY(!State::data(1).reloading().isRefreshing());
    }
};

QTEST_GUILESS_MAIN(TestAsyncState)
#include "test_async_state.moc"
