/*
 * Checks the profile header widget inside a GUI fixture. It covers the name and email labels, the
 * year of registration, which picture the avatar shows, picking a new picture, keyboard and
 * screen-reader access, and how the entrance, light band and pulse animations behave. Every test
 * builds its header through showHeader, which swaps the avatar controller's picker for a lambda
 * that returns pickedPath and counts calls in picks. init resets that state before every data row,
 * and cleanup tears the fixture down after it. Parts are found by object name with REQUIRE_CHILD,
 * and QTRY macros poll for results that arrive asynchronously.
 */
#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/current_theme.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/application/auth_controller.h"
#include "features/profile/application/avatar_controller.h"
#include "features/profile/presentation/widgets/animated_avatar.h"
#include "features/profile/presentation/widgets/header_shimmer.h"
#include "features/profile/presentation/widgets/profile_header.h"
#include "gui_fixture.h"
#include "profile_screen_fixture.h"
#include "required_child.h"
#include "stub_http_server.h"
#include "test_images.h"
#include "test_scope.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

namespace {

User user(const QString &fullName, std::optional<QDateTime> createdAt = std::nullopt, const QString &avatarUrl = {})
{
    return User({.id = "1",
                 .fullName = fullName,
                 .email = "anna@example.hu",
                 .avatarUrl = avatarUrl,
                 .twoFactorEnabled = false,
                 .createdAt = createdAt});
}

// Samples the single pixel at the integer-halved centre, so a 64 by 64 picture is read at (32,
// 32); that one pixel is enough to tell the red, blue and green test pictures apart.
QColor middleColor(const QImage &picture)
{
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// What keeps a header's clocks from being seen.
enum class Concealment { HeaderHidden, WindowMinimised, ApplicationInactive };

} // namespace

// Needed so QTest::addColumn<Concealment> and QFETCH can carry the enum through QVariant in the
// data tables.
Q_DECLARE_METATYPE(Concealment)

class TestProfileHeader : public QObject
{
    Q_OBJECT

private:
    // Set up in init and torn down in cleanup, so every data row gets its own window, scope, store
    // and server.
    GuiFixture fixture;
    // Not owned; reset to nullptr in init and set only by showHeader, so every test must call
    // showHeader before it touches the header.
    ProfileHeader *header = nullptr;
    // What the stand-in for the file dialog answers: a path, or none for a cancel.
    std::optional<QString> pickedPath;
    // Counts calls to the picker, so a test can prove that one click or one key press reached it
    // exactly once.
    int picks = 0;

    // Shows the header for a user, or its window with the header hidden; picking a picture
    // asks the stand-in.
    void showHeader(const User &shown, bool headerVisible = true)
    {
        // The lambda captures this and reads pickedPath when a pick happens, not when the header
        // is shown, so a test may set the answer before or after calling showHeader.
        header = showProfileHeader(fixture, shown, headerVisible,
                                   {avatarControllerProvider.overrideWith([this](AppScope &scope) {
                                       return std::make_unique<AvatarController>(
                                           scope, [this](ImageSource) -> QCoro::Task<std::optional<QString>> {
                                               ++picks;
                                               co_return pickedPath;
                                           });
                                   })});
    }

    // True when nothing of the header asks the shared animation timer or any timer for ticks.
    bool clocksRest() const
    {
        // findChildren searches recursively by default, so animations and timers owned by nested
        // widgets count as well.
        const auto animations = header->findChildren<QAbstractAnimation *>();
        const auto timers = header->findChildren<QTimer *>();
        // A header that owns no animations and no timers also counts as resting, since none_of is
        // true on an empty list.
        return std::none_of(animations.cbegin(), animations.cend(),
                            [](const QAbstractAnimation *clock) { return clock->state() == QAbstractAnimation::Running; })
            && std::none_of(timers.cbegin(), timers.cend(), [](const QTimer *timer) { return timer->isActive(); });
    }

    // Paused and stopped both count as not running; tests that need the exact state compare
    // state() instead.
    static bool running(const QAbstractAnimation *clock) { return clock->state() == QAbstractAnimation::Running; }

    // The card covers the header's top right corner, just inside its rounded edge and above
    // where the entrance starts it, in its own dark colour at full strength.
    bool cardInPlace() const
    {
        // The whole window is grabbed and the header-local point is mapped into it; for a header
        // 400 pixels wide the point is (376, 6), and a lightness below 80 out of 255 counts as the
        // dark card.
        const QImage image = fixture.window->grab().toImage();
        return image.pixelColor(header->mapTo(fixture.window.get(), QPoint(header->width() - 24, 6))).lightness() < 80;
    }


    // Called with true to hide the header from view and then with false to bring it back, using
    // one of three kinds of concealment.
    void conceal(Concealment concealment, bool concealed)
    {
        switch (concealment) {
        case Concealment::HeaderHidden:
            header->setVisible(!concealed);
            break;
        case Concealment::WindowMinimised:
            // WindowNoState brings a minimised window back to normal rather than to any earlier
            // maximised state.
            fixture.window->setWindowState(concealed ? Qt::WindowMinimized : Qt::WindowNoState);
            break;
        case Concealment::ApplicationInactive:
            // The offscreen platform never deactivates the application itself; the signal is
            // what the application sends when the user switches to another program.
            emit qApp->applicationStateChanged(concealed ? Qt::ApplicationInactive : Qt::ApplicationActive);
            break;
        }
    }

private slots:
    // Runs once before every test function; when it fails, Qt Test skips all of them.
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    // Runs before each data row, so a picker answer or pick count from one row never leaks into
    // the next.
    void init()
    {
        fixture.setUp();
        header = nullptr;
        pickedPath.reset();
        picks = 0;
    }

    void cleanup() { fixture.tearDown(); }

    void showsTheNameOrItsStandIn_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("shown");
        // The expected text is read from the same catalogue the header uses, so these rows pass
        // whatever language is loaded.
        const QString standIn = AppLocalizations::of().t(u"profile.exampleName");
        QTest::newRow("empty") << "" << standIn;
        QTest::newRow("only spaces") << "   " << standIn;
        // A name with accented letters must be shown exactly as given; the _qs literal keeps the É
        // and á intact.
        QTest::newRow("a name") << u"Kiss Éva"_qs << u"Kiss Éva"_qs;
    }

    void showsTheNameOrItsStandIn()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, shown);
        showHeader(user(fullName));
        REQUIRE_CHILD(QLabel, name, header, QStringLiteral("profileHeaderName"));
        REQUIRE_CHILD(QLabel, email, header, QStringLiteral("profileHeaderEmail"));
        QCOMPARE(name->text(), shown);
        // The email is shown verbatim, with no placeholder even though the name may have one.
        QCOMPARE(email->text(), QStringLiteral("anna@example.hu"));
    }

    void showsTheYearOfRegistrationInLocalTime_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("createdAt");
        QTest::addColumn<QString>("shown");
        // A missing creation time must hide the label. isVisibleTo(header) checks this relative to
        // the header, whether or not the window itself is on screen.
        QTest::newRow("no creation time") << std::optional<QDateTime>() << QString();
        QTest::newRow("2021-03-04")
            << std::optional(QDateTime::fromString("2021-03-04T10:00:00Z", Qt::ISODate)) << "Member since 2021";
        // 23:30 UTC on 31 December is 00:30 on 1 January at UTC+1, Budapest's winter offset; this
        // row passes only if the year is taken in a local zone at least half an hour ahead of UTC.
        QTest::newRow("new year's eve in UTC is new year in Budapest")
            << std::optional(QDateTime::fromString("2020-12-31T23:30:00Z", Qt::ISODate)) << "Member since 2021";
    }

    void showsTheYearOfRegistrationInLocalTime()
    {
        QFETCH(std::optional<QDateTime>, createdAt);
        QFETCH(QString, shown);
        showHeader(user("Anna", createdAt));
        REQUIRE_CHILD(QLabel, memberSince, header, QStringLiteral("profileHeaderMemberSince"));
        // The label must be visible exactly when a year is expected; its text is compared only in
        // those rows.
        QCOMPARE(memberSince->isVisibleTo(header), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(memberSince->text(), shown);
    }

    void choosesThePicture_data()
    {
        QTest::addColumn<bool>("localPicture");
        QTest::addColumn<bool>("avatarUrl");
        QTest::addColumn<QColor>("shown");
        QTest::addColumn<int>("downloads");
        // The stored picture is red and the served one blue, so the colour tells which source won
        // and the download count tells whether the address was fetched at all.
        QTest::newRow("local picture wins over the address") << true << true << QColor(Qt::red) << 0;
        QTest::newRow("the address without a local picture") << false << true << QColor(Qt::blue) << 1;
        QTest::newRow("neither: the initials") << false << false << QColor() << 0;
    }

    void choosesThePicture()
    {
        QFETCH(bool, localPicture);
        QFETCH(bool, avatarUrl);
        QFETCH(QColor, shown);
        QFETCH(int, downloads);
        if (localPicture)
            fixture.store->entries.insert("avatar_image", QString::fromLatin1(pngOf(Qt::red).toBase64()));
        // The route is registered in every row but only requested when the user carries the
        // address, which the download column checks.
        fixture.server->on("GET", "/avatar.png", {StubHttpServer::Reply::Action::Respond, 200, {{"Content-Type", "image/png"}}, pngOf(Qt::blue)});
        // The address is an absolute URL on the fixture's server, or an empty string for rows that
        // have none.
        showHeader(user("Kiss Anna", std::nullopt, avatarUrl ? fixture.server->url("/avatar.png").toString() : QString()));
        REQUIRE_CHILD(AnimatedAvatar, avatar, header, QStringLiteral("profileAvatarButton"));

        // An invalid QColor marks the row where neither source exists and only the initials
        // remain.
        if (shown.isValid()) {
            QTRY_VERIFY(!avatar->picture().isNull());
            QCOMPARE(middleColor(avatar->picture()), shown);
        } else {
            QVERIFY(avatar->picture().isNull());
        }
        // The initials text stays set even when a picture is drawn, so "KA" is expected in every
        // row.
        QCOMPARE(avatar->text(), QStringLiteral("KA"));
        // A count of 0 in the first row proves a local picture stops the download; a count of 1 in
        // the second proves the address is fetched exactly once.
        QCOMPARE(fixture.server->requestCount("GET", "/avatar.png"), downloads);
    }

    void decodesAPictureOnceNotOnEveryChange()
    {
        fixture.store->entries.insert("avatar_image", QString::fromLatin1(pngOf(Qt::red).toBase64()));
        showHeader(user("Anna"));
        REQUIRE_CHILD(AnimatedAvatar, avatar, header, QStringLiteral("profileAvatarButton"));
        QTRY_VERIFY(!avatar->picture().isNull());
        // cacheKey identifies the QImage's data, so an unchanged key later means the same decoded
        // image is still in use and the picture was not decoded again.
        const qint64 decoded = avatar->picture().cacheKey();

        // A new user record rebuilds the avatar state, which reads the same picture again.
        AvatarController &controller = fixture.scope->read(avatarControllerProvider);
        QSignalSpy changes(&controller, &AvatarController::stateChanged);
        // applyUser makes the avatar controller rebuild its state, while setUser hands the header
        // the same new record, as happens when the signed-in user changes.
        fixture.scope->read(authControllerProvider).applyUser(user("Anna Kiss"));
        header->setUser(user("Anna Kiss"));
        // Waits for at least two state changes and a finished load, so the rebuild has completed
        // before the picture is checked.
        QTRY_VERIFY(changes.count() >= 2 && !controller.state().isLoading());
        // Forces a paint, so a decode that happened during painting would also change the cache
        // key.
        header->grab();

        QCOMPARE(avatar->picture().cacheKey(), decoded);
    }

    void pickingReportsOnlyFailuresAfterTheCurrentMessage_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("failure");
        // A missing file and bytes that are not an image share one failure text.
        const QString unreadable = QStringLiteral("We couldn't load that image.");
        QTest::newRow("cancelled") << true << QByteArray() << QString();
        QTest::newRow("unreadable file") << false << QByteArray() << unreadable;
        QTest::newRow("not an image") << false << QByteArray("no image at all") << unreadable;
        // A declared size of 20000 by 20000 is 400,000,000 pixels, four times the 100 megapixel
        // limit named in the message.
        QTest::newRow("too many pixels") << false << pngDeclaring(QSize(20000, 20000))
                                         << QStringLiteral("That image is too large. Choose one of at most 100 megapixels.");
        QTest::newRow("a picture") << false << pngOf(Qt::green) << QString();
    }

    void pickingReportsOnlyFailuresAfterTheCurrentMessage()
    {
        QFETCH(bool, cancel);
        QFETCH(QByteArray, file);
        QFETCH(QString, failure);
        // A real temporary file is written in every row; the rows with empty bytes point the
        // picker at a path that does not exist instead.
        QTemporaryFile picked;
        QVERIFY(picked.open());
        picked.write(file);
        picked.close();
        if (!cancel)
            pickedPath = file.isEmpty() ? QStringLiteral("/nonexistent/picture.png") : picked.fileName();

        showHeader(user("Kiss Anna"));
        REQUIRE_CHILD(AnimatedAvatar, avatar, header, QStringLiteral("profileAvatarButton"));
        // The message host is given a two-second duration, so "Earlier" stays current long enough
        // for a failure to queue up behind it.
        TransientMessageHost *messages = &fixture.showMessagesFor(std::chrono::seconds(2));
        // A failure must wait its turn behind this message rather than replace it.
        messages->showReplacing(QStringLiteral("Earlier"));
        QTest::mouseClick(avatar, Qt::LeftButton);
        QCOMPARE(picks, 1);

        if (!failure.isEmpty()) {
            // While "Earlier" is still current the failure waits as the one pending message;
            // QTRY_COMPARE then waits for it to become current in its turn.
            QTRY_COMPARE(messages->pendingCount(), 1);
            QCOMPARE(messages->currentMessage(), QStringLiteral("Earlier"));
            QTRY_COMPARE(messages->currentMessage(), failure);
            // A failed pick must neither store a picture nor show one.
            QVERIFY(!fixture.store->entries.contains("avatar_image"));
            QVERIFY(avatar->picture().isNull());
            return;
        }
        if (!cancel) {
            QTRY_VERIFY(!avatar->picture().isNull());
            QCOMPARE(middleColor(avatar->picture()), QColor(Qt::green));
            QVERIFY(fixture.store->entries.contains("avatar_image"));
        } else {
            QVERIFY(avatar->picture().isNull());
        }
        // Lets any message queued late by the pick arrive, so the check that nothing is pending is
        // meaningful.
        QCoreApplication::processEvents();
        QCOMPARE(messages->pendingCount(), 0);
        QCOMPARE(messages->currentMessage(), QStringLiteral("Earlier"));
    }

    void avatarIsAKeyboardButtonAndTheRestIsReadableText_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void avatarIsAKeyboardButtonAndTheRestIsReadableText()
    {
        QFETCH(int, key);
        // "Kiss Éva Anna Borbála " is 22 characters; repeated 8 times it is 176, and trimming the
        // final space leaves 175, long enough to be cut off in the label.
        const QString longName = u"Kiss Éva Anna Borbála "_qs.repeated(8).trimmed();
        showHeader(user(longName, QDateTime::fromString("2021-03-04T10:00:00Z", Qt::ISODate)));
        REQUIRE_CHILD(AnimatedAvatar, avatar, header, QStringLiteral("profileAvatarButton"));
        REQUIRE_CHILD(QLabel, nameLabel, header, QStringLiteral("profileHeaderName"));

        // Only the avatar takes the focus or can be pressed; the light band and the glow are
        // decoration.
        for (QWidget *part : header->findChildren<QWidget *>()) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(part);
            const bool pressable = accessible->actionInterface() && !accessible->actionInterface()->actionNames().isEmpty();
            QCOMPARE(part->focusPolicy() != Qt::NoFocus, part == avatar);
            QCOMPARE(pressable, part == avatar);
        }
        // The Tab key must reach the avatar, not just a mouse click.
        QCOMPARE(avatar->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(avatar);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), AppLocalizations::of().t(u"profile.changeAvatar"));

        // The name is cut off on screen but read out whole.
        QAccessibleInterface *name = QAccessible::queryAccessibleInterface(nameLabel);
        QCOMPARE(name->role(), QAccessible::StaticText);
        // The accessible name carries the full 175-character name, even though the label shows it
        // shortened.
        QCOMPARE(name->text(QAccessible::Name), longName);

        // Enter and Space must each open the picker once, as a click does.
        QTest::keyClick(avatar, Qt::Key(key));
        QCOMPARE(picks, 1);
    }

    void clocksRestWhileTheHeaderCannotBeSeen_data()
    {
        QTest::addColumn<Concealment>("concealment");
        QTest::newRow("header hidden") << Concealment::HeaderHidden;
        QTest::newRow("window minimised") << Concealment::WindowMinimised;
        QTest::newRow("application inactive") << Concealment::ApplicationInactive;
    }

    void clocksRestWhileTheHeaderCannotBeSeen()
    {
        QFETCH(Concealment, concealment);
        showHeader(user("Anna"));
        REQUIRE_CHILD(QAbstractAnimation, entrance, header, QStringLiteral("entrance"));
        REQUIRE_CHILD(QAbstractAnimation, lightBand, header, QStringLiteral("lightBand"));
        REQUIRE_CHILD(QAbstractAnimation, pulse, header, QStringLiteral("pulse"));
        // The light band and pulse start after the header is shown, so the test polls for them;
        // the entrance is expected to be still running at that moment.
        QTRY_VERIFY(running(lightBand) && running(pulse));
        QCOMPARE(entrance->state(), QAbstractAnimation::Running);

        conceal(concealment, true);
        // clocksRest checks every animation and timer in the header, not only the three named
        // ones.
        QVERIFY(clocksRest());
        conceal(concealment, false);
        // There is no polling here: all three animations must resume as soon as the header can be
        // seen again.
        QVERIFY(running(lightBand) && running(pulse));
        // The entrance resumes where it stopped instead of restarting or skipping to its end.
        QCOMPARE(entrance->state(), QAbstractAnimation::Running);
    }

    // The card is there whenever its window is: first shown while another program is in
    // front, or with its entrance paused part-way, it stands in place until it is seen again.
    void theCardStandsInPlaceWhileItsEntranceWaits_data()
    {
        QTest::addColumn<bool>("entranceBegun");
        QTest::newRow("first shown while the application is inactive") << false;
        QTest::newRow("entrance paused early on") << true;
    }

    void theCardStandsInPlaceWhileItsEntranceWaits()
    {
        QFETCH(bool, entranceBegun);
        // The second argument is headerVisible. In the first row the header starts hidden and is
        // shown only after the application goes inactive, so its entrance never begins.
        showHeader(user("Anna"), entranceBegun);
        // The window must be active first, so that going inactive is a real change of state.
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
        REQUIRE_CHILD(QAbstractAnimation, entrance, header, QStringLiteral("entrance"));
        REQUIRE_CHILD(QAbstractAnimation, lightBand, header, QStringLiteral("lightBand"));
        if (entranceBegun) {
            QTRY_COMPARE(entrance->state(), QAbstractAnimation::Running);
            conceal(Concealment::ApplicationInactive, true);
            // Only 50 milliseconds into the entrance, the card must already stand in its final
            // place while paused.
            entrance->setCurrentTime(50);
            // At 2100 milliseconds the band is resting off the card (see the lightBandShift rows),
            // so it cannot lighten the pixel that cardInPlace samples.
            lightBand->setCurrentTime(2100);
        } else {
            conceal(Concealment::ApplicationInactive, true);
            header->show();
        }
        // The state is Paused when the entrance had started and Stopped when it never began.
        QCOMPARE(entrance->state(), entranceBegun ? QAbstractAnimation::Paused : QAbstractAnimation::Stopped);
        QVERIFY(cardInPlace());

        conceal(Concealment::ApplicationInactive, false);
        QCOMPARE(entrance->state(), QAbstractAnimation::Running);
        // Once the application is active again the entrance runs through to its full duration.
        QTRY_COMPARE(entrance->currentTime(), entrance->duration());
    }

    void entrancePlaysOnceNotForAChangedUserNorAfterBeingHidden()
    {
        showHeader(user("Anna"));
        REQUIRE_CHILD(QAbstractAnimation, entrance, header, QStringLiteral("entrance"));
        REQUIRE_CHILD(QAbstractAnimation, lightBand, header, QStringLiteral("lightBand"));
        REQUIRE_CHILD(QAbstractAnimation, pulse, header, QStringLiteral("pulse"));
        // Waits until the entrance has finished, which leaves it Stopped at its duration.
        QTRY_COMPARE(entrance->currentTime(), entrance->duration());
        QCOMPARE(entrance->state(), QAbstractAnimation::Stopped);

        // A new user record followed by hiding and showing the header must not replay the
        // entrance, while the band and pulse keep going.
        header->setUser(user("Kiss Anna"));
        header->hide();
        header->show();
        QCOMPARE(entrance->state(), QAbstractAnimation::Stopped);
        QCOMPARE(entrance->currentTime(), entrance->duration());
        QVERIFY(running(lightBand) && running(pulse));
    }

    void lightBandShift_data()
    {
        QTest::addColumn<int>("millisecond");
        QTest::addColumn<qreal>("shift");
        // The cycle is 2800 milliseconds. The sweep takes 1540 of them, centred at 770, and the
        // band rests off the card for the remaining 1260.
        QTest::newRow("starts off the right edge") << 0 << 1.0;
        QTest::newRow("halfway through its sweep, centred") << 770 << 0.0;
        QTest::newRow("sweep ends off the left edge") << 1540 << -1.0;
        QTest::newRow("rests off the card") << 2100 << -1.0;
        QTest::newRow("still off the card at the cycle's end") << 2799 << -1.0;
    }

    void lightBandShift()
    {
        QFETCH(int, millisecond);
        QFETCH(qreal, shift);
        // Shifting both sides by 2 keeps QCOMPARE's relative fuzzy comparison away from zero,
        // where tiny rounding such as 1e-17 against 0.0 would fail.
        QCOMPARE(::lightBandShift(millisecond / 2800.0) + 2.0, shift + 2.0);
    }

    void lightBandOnlyMovesLeftAndIsOffTheCardForTheLast1260Milliseconds()
    {
        // Starts from the value at time zero, so the first step compares the function with itself.
        qreal previous = ::lightBandShift(0.0);
        for (int millisecond = 0; millisecond < 2800; millisecond += 10) {
            const qreal shift = ::lightBandShift(millisecond / 2800.0);
            // The shift must never increase: the band only moves left. The millisecond is printed
            // when the check fails.
            QVERIFY2(shift <= previous, qPrintable(QString::number(millisecond)));
            previous = shift;
            // The band's light lies between 35 % and 65 % of the shifted gradient.
            const bool offCard = shift + 0.65 <= 0.0 || shift + 0.35 >= 1.0;
            // In 10-millisecond steps this checks 1540, 1550 and so on up to 2790.
            if (millisecond >= 2800 - 1260)
                QVERIFY2(offCard, qPrintable(QString::number(millisecond)));
        }
        // At the start of the cycle the band's left edge sits at or past the card's right side.
        QVERIFY(::lightBandShift(0.0) + 0.35 >= 1.0);
    }
};

// QTEST_MAIN creates the application and runs the slots in order. The moc include is needed
// because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestProfileHeader)
#include "test_profile_header.moc"
