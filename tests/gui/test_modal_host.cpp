/*
 * Tests ModalHost's sheets and dialogs, and the confirm helper, over a 600×500 window that holds a
 * field, an opener button and an Esc shortcut counting back navigations. A test opens a
 * SampleContent through open. open returns a task that resolves to the content's answer, or to
 * nullopt when the modal is dismissed. The test then clicks, drags, presses keys, or deletes the
 * opener or the window, and awaits that task. Helpers find the window's ModalOverlay child and
 * wait for its entrance before pointer input. The tests check the layout, focus cycling, blocked
 * shortcuts and accessibility of the panel named modalPanel.
 */
#include "await_task.h"
#include "core/ui/confirmation_dialog.h"
#include "core/ui/modal_content.h"
#include "core/ui/modal_host.h"
#include "core/ui/modal_overlay.h"
#include "core/ui/transient_message_host.h"
#include "required_child.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Which ModalHost entry point open uses.
enum class Form { Sheet, Dialog };
// Ways a test ends a modal without answering; the last two destroy the opener or the whole window.
enum class Dismissal { ScrimClick, Escape, DragDown, OpenerGone, WindowGone };

// A small form that closes its modal with either answer.
class SampleContent : public ModalContent
{
public:
    // A positive height becomes the minimum height, which the size tests use; 0 leaves the
    // layout's own size.
    explicit SampleContent(int height = 0)
    {
        setObjectName(QStringLiteral("sampleContent"));
        setTitle(QStringLiteral("Sample title"));
        field->setObjectName(QStringLiteral("sampleField"));
        yes->setObjectName(QStringLiteral("sampleYes"));
        no->setObjectName(QStringLiteral("sampleNo"));
        auto *column = new QVBoxLayout(this);
        column->addWidget(field);
        column->addWidget(yes);
        column->addWidget(no);
        if (height > 0)
            setMinimumHeight(height);
        // finish(true) or finish(false) is the answer the opening task resolves to.
        connect(yes, &QPushButton::clicked, this, [this] { finish(true); });
        connect(no, &QPushButton::clicked, this, [this] { finish(false); });
    }

    // Default member initialisers run before the constructor body, so these widgets exist when the
    // layout adds them; adding them to the layout reparents them into the content.
    QLineEdit *field = new QLineEdit;
    QPushButton *yes = new QPushButton(QStringLiteral("Yes"));
    QPushButton *no = new QPushButton(QStringLiteral("No"));
};

} // namespace

// Sheets and dialogs over a window whose Esc goes back a screen, as the app's window does.
class TestModalHost : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window;
    QPushButton *opener = nullptr;
    QLineEdit *beneath = nullptr;
    // Counts activations of the window's Esc shortcut; a modal that handles Esc must leave it at
    // zero.
    int backCount = 0;

    // Only dialogs take the outside-click option; showSheet is called without it.
    QCoro::Task<std::optional<bool>> open(Form form, ModalContent *content,
                                          ModalHost::OutsideClick outside = ModalHost::OutsideClick::Dismisses)
    {
        return form == Form::Sheet ? ModalHost::showSheet(opener, content) : ModalHost::showDialog(opener, content, outside);
    }

    bool modalOpen() const { return childNamed<ModalOverlay>(window.get(), QString()) != nullptr; }

    // Waits for the entrance, so a drag or a click lands where the panel rests.
    void settle()
    {
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        QTRY_VERIFY(!overlay->isEntering());
    }

    // Sends Esc to whatever has focus, as a user's key press would.
    void pressEscape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }

    void clickScrim()
    {
        REQUIRE_CHILD(ModalOverlay, overlay, window.get(), QString());
        // (5, 5) is near the overlay's top-left corner, outside a dialog kept 20 px from every
        // edge and above a short sheet anchored to the bottom.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // The sheet follows the pointer, so each point is mapped from the screen anew.
    void dragDown(QWidget *sheet, int distance)
    {
        // The drag starts 4 px below the panel's top edge, in its horizontal middle.
        const QPoint start = sheet->mapToGlobal(QPoint(sheet->width() / 2, 4));
        // Each target is mapped back through the panel's current position because the panel moves
        // during the drag; for a distance of 100, the pointer ends 50 and then 100 screen pixels
        // below the start.
        const auto at = [sheet, start](int moved) { return sheet->mapFromGlobal(start + QPoint(0, moved)); };
        QTest::mousePress(sheet, Qt::LeftButton, {}, at(0));
        QTest::mouseMove(sheet, at(distance / 2));
        QTest::mouseMove(sheet, at(distance));
        QTest::mouseRelease(sheet, Qt::LeftButton, {}, at(distance));
    }

    static void addFormColumn()
    {
        QTest::addColumn<Form>("form");
    }

    // Fills the form column with one row per Form, for tests that vary only by it.
    static void eachForm()
    {
        addFormColumn();
        QTest::newRow("sheet") << Form::Sheet;
        QTest::newRow("dialog") << Form::Dialog;
    }

private slots:
    // Runs before every test, so the window size, backCount and focus on the opener are the same
    // at each start.
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(600, 500);
        auto *column = new QVBoxLayout(window.get());
        beneath = new QLineEdit;
        beneath->setObjectName(QStringLiteral("beneath"));
        opener = new QPushButton(QStringLiteral("Open"));
        opener->setObjectName(QStringLiteral("opener"));
        column->addWidget(beneath);
        column->addWidget(opener);
        backCount = 0;
        // This Esc shortcut stands for going back a screen; only its count is observed.
        connect(new QShortcut(QKeySequence(Qt::Key_Escape), window.get()), &QShortcut::activated, this, [this] { ++backCount; });
        window->show();
        // Waits for activation so that focus and key events go to this window.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        opener->setFocus();
    }

    void cleanup() { window.reset(); }

    void theContentsAnswerIsTheResult_data()
    {
        addFormColumn();
        QTest::addColumn<bool>("answer");
        QTest::newRow("sheet, yes") << Form::Sheet << true;
        QTest::newRow("sheet, no") << Form::Sheet << false;
        QTest::newRow("dialog, yes") << Form::Dialog << true;
        QTest::newRow("dialog, no") << Form::Dialog << false;
    }

    void theContentsAnswerIsTheResult()
    {
        QFETCH(Form, form);
        QFETCH(bool, answer);
        auto *content = new SampleContent;
        // The content's buttons are clicked right after open returns, so the modal is already in
        // place by then.
        QCoro::Task<std::optional<bool>> opened = open(form, content);

        QTest::mouseClick(answer ? content->yes : content->no, Qt::LeftButton);
        QCOMPARE(awaitTask(std::move(opened)), std::optional<bool>(answer));
        QTRY_VERIFY(!modalOpen());
    }

    void dismissingGivesNoResult_data()
    {
        addFormColumn();
        QTest::addColumn<Dismissal>("dismissal");
        QTest::newRow("sheet, scrim") << Form::Sheet << Dismissal::ScrimClick;
        QTest::newRow("sheet, Esc") << Form::Sheet << Dismissal::Escape;
        QTest::newRow("sheet, dragged down") << Form::Sheet << Dismissal::DragDown;
        QTest::newRow("sheet, opener gone") << Form::Sheet << Dismissal::OpenerGone;
        QTest::newRow("sheet, window gone") << Form::Sheet << Dismissal::WindowGone;
        QTest::newRow("dialog, click outside") << Form::Dialog << Dismissal::ScrimClick;
        QTest::newRow("dialog, Esc") << Form::Dialog << Dismissal::Escape;
    }

    void dismissingGivesNoResult()
    {
        QFETCH(Form, form);
        QFETCH(Dismissal, dismissal);
        auto *content = new SampleContent;
        QCoro::Task<std::optional<bool>> opened = open(form, content);
        // The entrance must finish first, so clicks and drags hit the panel where it rests.
        settle();

        switch (dismissal) {
        case Dismissal::ScrimClick:
            clickScrim();
            break;
        case Dismissal::Escape:
            pressEscape();
            break;
        case Dismissal::DragDown: {
            REQUIRE_CHILD(QWidget, panel, window.get(), QStringLiteral("modalPanel"));
            // Half the panel's height is a longer drag than the quarter that the spring-back test
            // expects the sheet to survive.
            dragDown(panel, panel->height() / 2);
            break;
        }
        case Dismissal::OpenerGone:
            // The opener sits in the window's layout; deleting it directly must end the modal with
            // no result.
            delete opener;
            break;
        case Dismissal::WindowGone:
            // With the window gone, the overlay went with it, so only the task's result is checked
            // below.
            window.reset();
            break;
        }
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
        if (window)
            QTRY_VERIFY(!modalOpen());
    }

    void aShortDragLetsTheSheetSpringBack()
    {
        auto *content = new SampleContent;
        QCoro::Task<std::optional<bool>> opened = open(Form::Sheet, content);
        settle();
        REQUIRE_CHILD(QWidget, panel, window.get(), QStringLiteral("modalPanel"));
        // Kept so the spring-back can be compared to the exact pixel.
        const QRect resting = panel->geometry();

        // A drag of a quarter of the panel's height leaves the sheet open and back at its resting
        // geometry.
        dragDown(panel, resting.height() / 4);
        QVERIFY(content->isOpen());
        QCOMPARE(panel->geometry(), resting);
        content->finish(true);
        QCOMPARE(awaitTask(std::move(opened)), true);
    }

    void aClickOutsideADialogThatForbidsItDoesNothing()
    {
        auto *content = new SampleContent;
        // Ignored makes clicks on the scrim do nothing for this dialog.
        QCoro::Task<std::optional<bool>> opened = open(Form::Dialog, content, ModalHost::OutsideClick::Ignored);
        settle();

        clickScrim();
        QVERIFY(content->isOpen());
        QTest::mouseClick(content->yes, Qt::LeftButton);
        QCOMPARE(awaitTask(std::move(opened)), true);
    }

    // A request still running when the user gave up ends after the modal has gone.
    void aResultAfterADismissalChangesNothing()
    {
        auto *content = new SampleContent;
        // Counts closed emissions; the late finish below must not add a second one.
        QSignalSpy closings(content, &ModalContent::closed);
        QCoro::Task<std::optional<bool>> opened = open(Form::Sheet, content);

        pressEscape();
        // A finish after Esc neither emits closed again nor replaces the nullopt result.
        content->finish(true);
        QCOMPARE(closings.size(), 1);
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
    }

    void escapeClosesTheModalAndNotTheScreenBeneath_data() { eachForm(); }

    void escapeClosesTheModalAndNotTheScreenBeneath()
    {
        QFETCH(Form, form);
        QCoro::Task<std::optional<bool>> opened = open(form, new SampleContent);

        pressEscape();
        // The modal consumed Esc, so the window's shortcut did not fire.
        QCOMPARE(backCount, 0);
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);
        // With the modal gone, Esc is the window's again.
        pressEscape();
        QCOMPARE(backCount, 1);
    }

    void noShortcutOfTheWindowActsWhileOpen_data()
    {
        addFormColumn();
        QTest::addColumn<bool>("fieldFocused");
        QTest::newRow("sheet, field focused") << Form::Sheet << true;
        // As while the modal's request runs.
        QTest::newRow("sheet, nothing focused") << Form::Sheet << false;
        QTest::newRow("dialog, field focused") << Form::Dialog << true;
        QTest::newRow("dialog, nothing focused") << Form::Dialog << false;
    }

    // A window's reload key acting behind a modal could take away what the modal stands on;
    // Esc closes the modal also when nothing in it has the focus, and never the screen.
    void noShortcutOfTheWindowActsWhileOpen()
    {
        QFETCH(Form, form);
        QFETCH(bool, fieldFocused);
        // An F5 shortcut parented to the window stands for its reload key; the spy counts its
        // activations.
        QSignalSpy reloads(new QShortcut(QKeySequence(Qt::Key_F5), window.get()), &QShortcut::activated);
        auto *content = new SampleContent;
        QCoro::Task<std::optional<bool>> opened = open(form, content);
        // Typing first puts focus and text in the field; the text must survive the blocked F5.
        QTest::keyClicks(content->field, QStringLiteral("typed"));
        if (!fieldFocused)
            content->field->clearFocus();
        QWidget *focused = QApplication::focusWidget();
        QCOMPARE(focused, fieldFocused ? content->field : nullptr);

        // With nothing focused, the key is sent to the window itself.
        QTest::keyClick(focused ? focused : window.get(), Qt::Key_F5);
        QCOMPARE(reloads.count(), 0);
        QCOMPARE(content->field->text(), QStringLiteral("typed"));
        QTest::keyClick(focused ? focused : window.get(), Qt::Key_Escape);
        QCOMPARE(backCount, 0);
        QCOMPARE(awaitTask(std::move(opened)), std::nullopt);

        // With the modal gone, the keys are the window's again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        // Once the modal has closed, F5 reaches the window's shortcut exactly once.
        QCOMPARE(reloads.count(), 1);
    }

    void focusStaysInsideAndGoesBackToTheOpener_data() { eachForm(); }

    void focusStaysInsideAndGoesBackToTheOpener()
    {
        QFETCH(Form, form);
        auto *content = new SampleContent;
        QCoro::Task<std::optional<bool>> opened = open(form, content);
        // Opening moves focus to the content's first field.
        QCOMPARE(QApplication::focusWidget(), content->field);

        // Tab goes yes, no, then wraps from no back to field and on to yes, never leaving for the
        // window beneath.
        const QList<QWidget *> forward{content->yes, content->no, content->field, content->yes};
        for (QWidget *expected : forward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        // From yes, Backtab goes to field and then wraps to no.
        const QList<QWidget *> backward{content->field, content->no};
        for (QWidget *expected : backward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), expected);
        }

        content->finish(false);
        QCOMPARE(awaitTask(std::move(opened)), false);
        // Closing returns focus to the opener that showed the modal.
        QCOMPARE(QApplication::focusWidget(), opener);
    }

    void screenReadersHearADialogNamedAfterItsTitle()
    {
        auto *content = new SampleContent;
        QCoro::Task<std::optional<bool>> opened = open(Form::Sheet, content);

        REQUIRE_CHILD(QWidget, panel, window.get(), QStringLiteral("modalPanel"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(panel);
        // The panel reports the dialog role and takes its accessible name from the content's
        // title, following later setTitle calls.
        QCOMPARE(accessible->role(), QAccessible::Dialog);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Sample title"));
        content->setTitle(QStringLiteral("Renamed"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Renamed"));
        // Dismissed and awaited so the modal is gone before cleanup destroys the window.
        content->dismiss();
        awaitTask(std::move(opened));
    }

    void messagesFromInsideShowAboveTheScrim()
    {
        auto *content = new SampleContent;
        QCoro::Task<std::optional<bool>> opened = open(Form::Sheet, content);

        TransientMessageHost *host = TransientMessageHost::of(content);
        // The host found from inside the content is the window's own, so its message is laid over
        // the scrim and panel.
        host->showReplacing(QStringLiteral("Copied"));
        QCOMPARE(host->parentWidget(), window.get());
        // Exactly one host exists in the window; showing from inside the modal did not create
        // another.
        QCOMPARE(window->findChildren<TransientMessageHost *>().size(), 1);
        // The widget at the host's centre is the host or one of its children, so nothing covers
        // the message.
        QWidget *onTop = window->childAt(host->geometry().center());
        QVERIFY(onTop == host || host->isAncestorOf(onTop));
        content->dismiss();
        awaitTask(std::move(opened));
    }

    void aSheetGrowsToTheWindowsHeightAndNoFurther_data()
    {
        QTest::addColumn<int>("contentHeight");
        QTest::addColumn<int>("expectedHeight");
        // A 200-high sheet keeps its height; a 900-high one is clamped to the 500-high window.
        QTest::newRow("short") << 200 << 200;
        QTest::newRow("taller than the window") << 900 << 500;
    }

    void aSheetGrowsToTheWindowsHeightAndNoFurther()
    {
        QFETCH(int, contentHeight);
        QFETCH(int, expectedHeight);
        QCoro::Task<std::optional<bool>> opened = open(Form::Sheet, new SampleContent(contentHeight));
        settle();

        REQUIRE_CHILD(QWidget, panel, window.get(), QStringLiteral("modalPanel"));
        QCOMPARE(panel->height(), expectedHeight);
        // bottom() is y + height − 1, so bottom() + 1 equal to the window's height means the sheet
        // touches the window's lower edge.
        QCOMPARE(panel->geometry().bottom() + 1, window->height());
        pressEscape();
        awaitTask(std::move(opened));
    }

    void aDialogIsAtMost380WideAnd20FromEveryEdge_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<QRect>("expected");
        // For 600×500, the width is clamped to 380 and centred at (600 − 380) / 2 = 110, and the
        // height is 500 − 2×20 = 460. For 300×400, 300 − 40 = 260 is under 380, so the dialog
        // fills the width inside 20 px margins.
        QTest::newRow("roomy") << QSize(600, 500) << QRect(110, 20, 380, 460);
        QTest::newRow("narrow and low") << QSize(300, 400) << QRect(20, 20, 260, 360);
    }

    void aDialogIsAtMost380WideAnd20FromEveryEdge()
    {
        QFETCH(QSize, windowSize);
        QFETCH(QRect, expected);
        window->resize(windowSize);
        // A 2000-high content forces the height clamp in both rows.
        QCoro::Task<std::optional<bool>> opened = open(Form::Dialog, new SampleContent(2000));
        settle();

        REQUIRE_CHILD(QWidget, panel, window.get(), QStringLiteral("modalPanel"));
        QCOMPARE(panel->geometry(), expected);
        pressEscape();
        awaitTask(std::move(opened));
    }

    void confirmationAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << "confirmationConfirmButton" << true;
        QTest::newRow("cancel") << "confirmationCancelButton" << false;
        // escape and scrim are not object names; below they select pressEscape and clickScrim, and
        // both answer false.
        QTest::newRow("Esc") << "escape" << false;
        QTest::newRow("click outside") << "scrim" << false;
    }

    void confirmationAnswers()
    {
        QFETCH(QString, action);
        QFETCH(bool, answer);
        // confirm resolves to a plain bool, so dismissal yields false rather than nullopt.
        QCoro::Task<bool> asked = confirm(opener, QStringLiteral("Sign out everywhere?"), QStringLiteral("Other devices"),
                                          QStringLiteral("Cancel"), QStringLiteral("Sign out"));
        REQUIRE_CHILD(QWidget, dialog, window.get(), QStringLiteral("confirmationDialog"));
        REQUIRE_CHILD(QLabel, title, dialog, QStringLiteral("confirmationTitle"));
        REQUIRE_CHILD(QPushButton, confirmButton, dialog, QStringLiteral("confirmationConfirmButton"));
        QCOMPARE(title->text(), QStringLiteral("Sign out everywhere?"));
        // The confirm button's accessible name is the confirm label passed to confirm.
        QCOMPARE(confirmButton->accessibleName(), QStringLiteral("Sign out"));
        settle();

        if (action == "escape") {
            pressEscape();
        } else if (action == "scrim") {
            clickScrim();
        } else {
            REQUIRE_CHILD(QPushButton, button, dialog, action);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(awaitTask(std::move(asked)), answer);
    }
};

QTEST_MAIN(TestModalHost)
#include "test_modal_host.moc"
