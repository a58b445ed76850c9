/*
 * Renders the sample page in the light and the dark theme, under Hungarian translations, and saves
 * each as a PNG in the screenshot folder. It then reads pixels off the same grab: the page
 * background, the filled button, the top edge of the resting, focused and failed fields, the field
 * fill and a rounded field corner. Each must equal the theme's colour for that spot.
 */
#include "core/localization/app_localizations.h"
#include "core/localization/app_localizations_delegate.h"
#include "core/theme/app_fonts.h"
#include "core/theme/current_theme.h"
#include "theme_sample.h"

#include "await_task.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Registered so that whole themes can be rows of the data table.
Q_DECLARE_METATYPE(AppTheme)

// Renders the sample page in both themes to PNG files for people to look at (in
// OBRALIN_SCREENSHOT_DIR), and checks the colours that matter on the rendering.
class TestThemeScreenshots : public QObject
{
    Q_OBJECT

private:
    // The top-edge pixel, halfway across the field, in the window's coordinates, where the field's
    // border is drawn.
    static QPoint topEdgeMiddle(const QWidget *field, const QWidget *window)
    {
        return field->mapTo(window, QPoint(field->width() / 2, 0));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(AppFonts::load());
        awaitTask(AppLocalizations::loadSupportedLanguages());
        // Hungarian is loaded, so the rendering shows the accented text the brand fonts must
        // cover.
        AppLocalizations::setCurrent(awaitTask(AppLocalizationsDelegate().load(QLocale(QStringLiteral("hu")))));
        // The folder is made if missing; a failure stops the case before any rendering.
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
    }

    void rendersTheTheme_data()
    {
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<QString>("name");
        QTest::newRow("light") << AppTheme::light() << "light";
        QTest::newRow("dark") << AppTheme::dark() << "dark";
    }

    void rendersTheTheme()
    {
        QFETCH(AppTheme, theme);
        QFETCH(QString, name);
        CurrentTheme::apply(theme);
        ThemeSample sample;
        sample.show();
        // The window is made active, so the field given focus below draws its focused border.
        QApplication::setActiveWindow(&sample);
        QVERIFY(QTest::qWaitForWindowActive(&sample));
        sample.focusedField->setFocus();
        QTRY_VERIFY(sample.focusedField->hasFocus());

        const QImage image = sample.grab().toImage();
        QVERIFY(image.save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/theme-%1.png").arg(name)));

        const AppPalette &palette = theme.palette;
        const auto colorAt = [&](QPoint point) { return QColor(image.pixel(point)).rgb(); };
        // Two pixels in from the bottom-left corner, clear of any widget, showing the page
        // background.
        QCOMPARE(colorAt({2, sample.height() - 2}), palette.background.rgb());
        // Eight pixels in from the button's left, halfway down, on the fill beside the label.
        QCOMPARE(colorAt(sample.filledButton->mapTo(&sample, QPoint(8, sample.filledButton->height() / 2))),
                 palette.primary.rgb());
        QCOMPARE(colorAt(topEdgeMiddle(sample.restingField, &sample)), palette.border.rgb());
        QCOMPARE(colorAt(topEdgeMiddle(sample.focusedField, &sample)), palette.primary.rgb());
        QCOMPARE(colorAt(topEdgeMiddle(sample.failedField, &sample)), palette.danger.rgb());
        // Four pixels below the top border, halfway across, inside the field's fill.
        const QPoint inside = sample.restingField->mapTo(&sample, QPoint(sample.restingField->width() / 2, 4));
        QCOMPARE(colorAt(inside), theme.fieldFill.rgb());
        // Rounded corners: the field's very corner shows the card behind it.
        QCOMPARE(colorAt(sample.restingField->mapTo(&sample, QPoint(0, 0))), palette.surface.rgb());
    }
};

QTEST_MAIN(TestThemeScreenshots)
#include "test_theme_screenshots.moc"
