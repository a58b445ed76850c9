/*
 * Tests the theme in force. Applying a theme sets the application's palette, stylesheet and font.
 * An animated change puts the target in force at once, covers each shown window with a picture of
 * its former look, and restyles once per target. A follower picks the theme from a stored mode and
 * a switchable device setting. Role properties, the icon font and the brand faces take the theme's
 * colours and letters. Each test starts from a fresh store and the light theme, and cleanup drops
 * any scope a test built, so that no follower outlives its test.
 */
#include "core/storage/secure_store_provider.h"
#include "core/theme/app_fonts.h"
#include "core/theme/current_theme.h"
#include "core/theme/system_color_scheme_provider.h"
#include "core/theme/text_styles.h"
#include "core/theme/theme_follower.h"
#include "core/theme/theme_mode_controller.h"
#include "core/theme/theme_properties.h"
#include "core/theme/theme_transition.h"
#include "core/ui/icons.h"
#include "in_memory_secure_store.h"
#include "required_child.h"

#include "await_task.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The device's setting, switched by the test.
class SwitchableColorScheme : public SystemColorScheme
{
public:
    // Reads the field directly, so a listener that asks during changed() sees the new value.
    bool prefersDark() const override { return dark; }
    // The value is set before the signal is emitted; emitting first would let listeners read the
    // old preference.
    void switchTo(bool prefersDark)
    {
        dark = prefersDark;
        emit changed();
    }

    // Public so that the provider override can set the first preference without emitting
    // changed(), before anything listens.
    bool dark = false;
};

// A shown window of styled widgets that counts how often the application restyles it.
class ShownWindow : public QWidget
{
public:
    // Shows itself at once, so a test only has to wait for exposure before grabbing or timing.
    ShownWindow()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_button);
        layout->addWidget(new QLineEdit);
        resize(320, 240);
        // Only the button is watched, so the count stands for one widget's restyles and not for
        // the line edit's as well.
        m_button->installEventFilter(this);
        show();
    }

    // Resets the count, runs the change and returns the StyleChange events the button received
    // meanwhile, including those delivered by waits inside the change.
    int restylesOf(const std::function<void()> &change)
    {
        m_restyles = 0;
        change();
        return m_restyles;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++m_restyles;
        // Returning false lets the event reach the button, so the filter observes without changing
        // how the button restyles.
        return false;
    }

private:
    QPushButton *m_button = new QPushButton(QStringLiteral("Button"));
    int m_restyles = 0;
};

// The three ways a window can end while a fade over it is still running.
enum class WindowEnd { Closed, Resized, Destroyed };

using ThemeColor = QColor AppTheme::*;

// The object name by which tests find the fade picture among a window's children.
const QString fadePicture = QStringLiteral("themeFadePicture");

} // namespace

// Registered so that a pointer to a colour member of AppTheme can be a column in a data table.
Q_DECLARE_METATYPE(ThemeColor)

// The theme in force: fonts, application, animated changes and what it follows.
class TestTheme : public QObject
{
    Q_OBJECT

private:
    // Replaced in init, so each test sees only what it inserts, and handed to the scope through
    // the provider override.
    std::shared_ptr<InMemorySecureStore> store;
    // Set by the override factory when the scope builds the scheme, and owned by the scope; it
    // points to nothing usable once cleanup resets the scope.
    SwitchableColorScheme *device = nullptr;
    std::unique_ptr<AppScope> scope;

    // Replaces any earlier scope and reads the follower, which builds the overridden colour
    // scheme; the returned reference lives only as long as the scope.
    ThemeFollower &startFollowing(bool devicePrefersDark)
    {
        scope = std::make_unique<AppScope>(std::vector{
            secureStoreProvider.overrideWithValue(store),
            systemColorSchemeProvider.overrideWith([this, devicePrefersDark](AppScope &) {
                auto scheme = std::make_unique<SwitchableColorScheme>();
                // The preference is set directly rather than through switchTo, so no change is
                // signalled before the follower listens.
                scheme->dark = devicePrefersDark;
                device = scheme.get();
                return scheme;
            }),
        });
        return scope->read(themeFollowerProvider);
    }

private slots:
    // Loaded once for the whole case; the brand-face and icon tests depend on these fonts being
    // present.
    void initTestCase() { QVERIFY(AppFonts::load()); }

    void init()
    {
        store = std::make_shared<InMemorySecureStore>();
        // Each test starts from light, whatever the test before it left in force.
        CurrentTheme::apply(AppTheme::light());
    }

    // Dropping the scope ends the follower, so a later device switch or theme apply cannot be
    // undone by a leftover listener.
    void cleanup() { scope.reset(); }

    void appliedThemeReachesTheWholeApplication()
    {
        CurrentTheme::apply(AppTheme::dark());
        QCOMPARE(appColors(), AppPalette::dark());
        QCOMPARE(QApplication::palette().color(QPalette::Window), AppPalette::dark().background);
        // A fragment of the generated stylesheet, which shows that the stylesheet was set along
        // with the palette.
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("border-radius: 12px")));
        QCOMPARE(QApplication::font().family(), TextStyles::bodyFamily());

        CurrentTheme::apply(AppTheme::light());
        QCOMPARE(appColors(), AppPalette::light());
        QCOMPARE(QApplication::palette().color(QPalette::Window), AppPalette::light().background);
    }

    // In each row every target is started a third of the duration after the one before, so later
    // changes begin while the earlier fades still run.
    void changeRestylesOnceAndFadesTheFormerLookOut_data()
    {
        QTest::addColumn<QList<bool>>("darkTargets");
        QTest::newRow("one change") << QList<bool>{true};
        QTest::newRow("change of mind") << QList<bool>{true, false};
        QTest::newRow("back and forth") << QList<bool>{true, false, true};
    }

    void changeRestylesOnceAndFadesTheFormerLookOut()
    {
        QFETCH(QList<bool>, darkTargets);
        ShownWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Baseline: applying the theme already in force restyles the button this many times, and
        // an animated change must cost no more per target.
        const int restylesPerApply = window.restylesOf([] { CurrentTheme::apply(AppTheme::light()); });
        QVERIFY(restylesPerApply > 0);

        ThemeTransition transition;
        const int restyles = window.restylesOf([&] {
            for (const bool dark : darkTargets) {
                const AppTheme target = dark ? AppTheme::dark() : AppTheme::light();
                // Grabbed before the change, so with a fade still running this is what the earlier
                // picture showed, and the new picture must carry it on.
                const QColor shownBackground = window.grab().toImage().pixelColor(1, 1);
                transition.animateTo(target);
                // The target is in force from the first frame, under a picture of what showed.
                QCOMPARE(CurrentTheme::get(), target);
                QVERIFY(transition.isRunning());
                const QList<QWidget *> pictures = window.findChildren<QWidget *>(fadePicture);
                // Exactly one picture means a change of mind replaces the running picture rather
                // than stacking a second on it.
                QCOMPARE(pictures.size(), 1);
                QCOMPARE(pictures.front()->geometry(), window.rect());
                QCOMPARE(pictures.front()->grab().toImage().pixelColor(1, 1), shownBackground);
                // A duration of 300 ms, for example, gives 100 ms waits, so the third target of
                // three starts about 200 ms in, before the first fade ends.
                QTest::qWait(int(ThemeTransition::duration.count()) / 3);
            }
            // Waits inside the counted block, so any restyle made when the last fade ends is
            // counted too.
            QTRY_VERIFY(!transition.isRunning());
        });
        QVERIFY(!window.findChild<QWidget *>(fadePicture));
        // For example, 2 restyles per apply and 3 targets must give exactly 6; the fade pictures
        // add none.
        QCOMPARE(restyles, restylesPerApply * darkTargets.size());
        const AppTheme last = darkTargets.back() ? AppTheme::dark() : AppTheme::light();
        QCOMPARE(CurrentTheme::get(), last);
        QCOMPARE(QApplication::palette().color(QPalette::Window), last.palette.background);
    }

    // The picture over the window must take no clicks and no focus, and screen readers must not
    // hear it.
    void fadingPictureIsDecorationOnly()
    {
        ShownWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ThemeTransition transition;
        transition.animateTo(AppTheme::dark());
        REQUIRE_CHILD(QWidget, picture, &window, fadePicture);
        QVERIFY(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(picture);
        QCOMPARE(accessible->role(), QAccessible::NoRole);
        QVERIFY(accessible->state().invisible);
    }

    void fadeEndsWithItsWindow_data()
    {
        QTest::addColumn<WindowEnd>("end");
        QTest::newRow("closed") << WindowEnd::Closed;
        QTest::newRow("resized") << WindowEnd::Resized;
        QTest::newRow("destroyed") << WindowEnd::Destroyed;
    }

    void fadeEndsWithItsWindow()
    {
        QFETCH(WindowEnd, end);
        auto window = std::make_unique<ShownWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        ThemeTransition transition;
        transition.animateTo(AppTheme::dark());
        QVERIFY(transition.isRunning());

        switch (end) {
        case WindowEnd::Closed: window->close(); break;
        case WindowEnd::Resized: window->resize(window->size() + QSize(40, 30)); break;
        case WindowEnd::Destroyed: window.reset(); break;
        }
        // Delivers the close or resize event the switch above posted, so the transition can react
        // before it is checked.
        QCoreApplication::processEvents();
        // Deferred deletions are not run by processEvents here, so they are sent explicitly, and
        // any deleteLater on the picture takes effect.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!transition.isRunning());
        // In the destroyed row the window is null; there the transition stopping is the only sign
        // that the fade ended with it.
        if (window)
            QVERIFY(!window->findChild<QWidget *>(fadePicture));
        // Ending the fade early leaves the target theme in force rather than returning to the
        // former one.
        QCOMPARE(CurrentTheme::get(), AppTheme::dark());
    }

    void jumpEndsARunningChange()
    {
        ShownWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ThemeTransition transition;
        transition.animateTo(AppTheme::dark());
        // Jumping mid-fade removes the picture at once; the wait below outlasts the fade, so a
        // late end of the dark fade cannot bring dark back.
        transition.jumpTo(AppTheme::light());
        QVERIFY(!transition.isRunning());
        QVERIFY(!window.findChild<QWidget *>(fadePicture));
        QTest::qWait(int(ThemeTransition::duration.count()) + 50);
        QCOMPARE(CurrentTheme::get(), AppTheme::light());
    }

    void followsTheDeviceInTheDevicesMode()
    {
        startFollowing(true);
        // The first theme is there at once, before any window shows.
        QCOMPARE(appColors(), AppPalette::dark());

        device->switchTo(false);
        // QTRY because the follower's change may reach CurrentTheme through the event loop rather
        // than inside switchTo.
        QTRY_COMPARE(CurrentTheme::get(), AppTheme::light());
        device->switchTo(true);
        QTRY_COMPARE(CurrentTheme::get(), AppTheme::dark());
    }

    void chosenModeOverridesTheDevice()
    {
        // The stored mode is read when the follower starts, so it is inserted before
        // startFollowing.
        store->entries.insert("theme_mode", "light");
        startFollowing(true);
        // The stored choice is read before the first window shows.
        QCOMPARE(CurrentTheme::get(), AppTheme::light());

        device->switchTo(false);
        device->switchTo(true);
        // Waits past a whole fade, so that a change started by either switch would already be in
        // force and would show here.
        QTest::qWait(int(ThemeTransition::duration.count()) + 50);
        QCOMPARE(CurrentTheme::get(), AppTheme::light());

        ThemeModeController &modes = scope->read(themeModeControllerProvider);
        awaitTask(modes.setMode(ThemeMode::Dark));
        QTRY_COMPARE(CurrentTheme::get(), AppTheme::dark());
        // Back on System with the device still dark, dark stays; only the device switch after it
        // brings light.
        awaitTask(modes.setMode(ThemeMode::System));
        QTRY_COMPARE(CurrentTheme::get(), AppTheme::dark());
        device->switchTo(false);
        QTRY_COMPARE(CurrentTheme::get(), AppTheme::light());
    }

    void themeFollowsTheModeAndTheDevice_data()
    {
        QTest::addColumn<ThemeMode>("mode");
        QTest::addColumn<bool>("deviceDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("device light") << ThemeMode::System << false << false;
        QTest::newRow("device dark") << ThemeMode::System << true << true;
        QTest::newRow("light on a dark device") << ThemeMode::Light << true << false;
        QTest::newRow("dark on a light device") << ThemeMode::Dark << false << true;
    }

    // Checks only the pure choice: a System mode takes the device's preference, while Light and
    // Dark ignore it.
    void themeFollowsTheModeAndTheDevice()
    {
        QFETCH(ThemeMode, mode);
        QFETCH(bool, deviceDark);
        QFETCH(bool, dark);
        QCOMPARE(ThemeFollower::themeFor(mode, deviceDark), dark ? AppTheme::dark() : AppTheme::light());
    }

    // The stylesheet's role rules must win over the rules for the widget's class, in the dark
    // theme too, where the class's colours (primary, textPrimary) are not the role's.
    void roleRulesColourTheText_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("textButton");
        QTest::addColumn<QString>("role");
        // A member pointer, so each row names which colour of whichever theme it applies the role
        // must end up as.
        QTest::addColumn<ThemeColor>("color");
        for (const bool dark : {false, true}) {
            const char *theme = dark ? "dark" : "light";
            QTest::addRow("%s error label", theme) << dark << false << "error" << &AppTheme::errorRed;
            QTest::addRow("%s error text button", theme) << dark << true << "error" << &AppTheme::errorRed;
            QTest::addRow("%s neutral caption", theme) << dark << false << "neutral" << &AppTheme::neutralGrey;
            QTest::addRow("%s text on the QR ground", theme) << dark << false << "qrText" << &AppTheme::qrText;
            QTest::addRow("%s badge", theme) << dark << false << "badge" << &AppTheme::brandIndigo;
        }
    }

    void roleRulesColourTheText()
    {
        QFETCH(bool, dark);
        QFETCH(bool, textButton);
        QFETCH(QString, role);
        QFETCH(ThemeColor, color);
        const AppTheme theme = dark ? AppTheme::dark() : AppTheme::light();
        CurrentTheme::apply(theme);

        std::unique_ptr<QWidget> widget;
        if (textButton) {
            widget = std::make_unique<QPushButton>(QStringLiteral("Text"));
            // A text-variant button brings in the class rules for QPushButton, which the role rule
            // has to beat.
            ThemeProperties::setButtonVariant(widget.get(), "text");
        } else {
            widget = std::make_unique<QLabel>(QStringLiteral("Text"));
        }
        ThemeProperties::setThemeRole(widget.get(), qPrintable(role));
        // Polishing applies the stylesheet without showing the widget, so the palette already
        // holds the rule's colours.
        widget->ensurePolished();
        // Compared as rgba values, so a colour kept in another spec but with equal channels still
        // matches, and alpha counts.
        QCOMPARE(widget->palette().color(QPalette::Active, widget->foregroundRole()).rgba(), (theme.*color).rgba());
    }

    void transientMessagesTakeTheInverseColours()
    {
        for (const AppTheme &theme : {AppTheme::light(), AppTheme::dark()}) {
            CurrentTheme::apply(theme);
            QWidget box;
            // Styled background so that the role's background rule sets the box's Window colour.
            box.setAttribute(Qt::WA_StyledBackground);
            auto *label = new QLabel(QStringLiteral("Saved"), &box);
            ThemeProperties::setThemeRole(&box, "transientMessage");
            label->ensurePolished();
            // The box takes the inverse surface and its label the colour drawn on it, in both
            // themes.
            QCOMPARE(box.palette().color(QPalette::Active, QPalette::Window).rgba(), theme.scheme.inverseSurface.rgba());
            QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText).rgba(), theme.scheme.onInverseSurface.rgba());
        }
    }

    void brandFacesCoverHungarian_data()
    {
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<QString>("styleName");
        // Each row pairs a text style with the face name the loaded fonts must match it with.
        QTest::newRow("body") << TextStyle::BodyMedium << "Regular";
        QTest::newRow("label") << TextStyle::LabelLarge << "Medium";
        QTest::newRow("display") << TextStyle::DisplaySmall << "Bold";
        QTest::newRow("headline") << TextStyle::HeadlineSmall << "Bold";
        QTest::newRow("title") << TextStyle::TitleLarge << "SemiBold";
    }

    void brandFacesCoverHungarian()
    {
        QFETCH(TextStyle, style);
        QFETCH(QString, styleName);
        const QFont font = TextStyles::font(style);
        const QFontInfo matched(font);
        // An equal family means the brand font was matched rather than a fallback.
        QCOMPARE(matched.family(), font.family());
        QCOMPARE(matched.styleName(), styleName);
        const QFontMetrics metrics(font);
        // Includes the double-acute ő and ű, which many fonts lack.
        for (const QChar letter : QStringLiteral("áéíóöőúüűÁÉÍÓÖŐÚÜŰ"))
            QVERIFY2(metrics.inFont(letter), qPrintable(font.family() + " lacks " + letter));
    }

    void iconsComeFromTheIconFont()
    {
        const QFontMetrics metrics(Icons::font(24));
        // The family that is matched must be the icon font's own, or the glyph checks below would
        // test a fallback.
        QCOMPARE(QFontInfo(Icons::font(24)).family(), Icons::family());
        for (const Icon icon : {Icon::Mail, Icon::LockOutline, Icon::VisibilityOff, Icon::MarkEmailRead, Icon::Logout,
                                Icon::DevicesOther, Icon::Contrast, Icon::LockReset, Icon::Key, Icon::Warning})
            QVERIFY(metrics.inFont(Icons::glyph(icon).front()));

        // A themed icon takes the colour in force when drawn; antialiased edges aside, it is
        // all that colour.
        const QIcon muted = Icons::icon(Icon::CheckCircle);
        // Collects the colours of fully opaque pixels only, leaving out antialiased edges with
        // partial alpha.
        const auto opaqueColors = [](const QImage &image) {
            QSet<QRgb> colors;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) == 255)
                        colors.insert(image.pixel(x, y));
                }
            }
            return colors;
        };
        // The same icon object, drawn again after dark is applied, shows dark's muted colour, so
        // the colour is taken when drawing, not when made.
        QCOMPARE(opaqueColors(muted.pixmap(48).toImage()), QSet<QRgb>{AppPalette::light().textMuted.rgba()});
        CurrentTheme::apply(AppTheme::dark());
        QCOMPARE(opaqueColors(muted.pixmap(48).toImage()), QSet<QRgb>{AppPalette::dark().textMuted.rgba()});
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
