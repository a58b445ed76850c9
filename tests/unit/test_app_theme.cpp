/*
 * Pins the theme's colours and checks how they combine. AppPalette and AppTheme constants are
 * compared channel by channel, including alpha. Pointer-to-member columns let one data-driven test
 * cover a list of colour fields. lerp is checked at its ends and midway. The theme is checked as
 * it feeds the scheme roles and, through themeQPalette, every QPalette role of every colour group.
 * TonalPalette is checked for tones that keep the seed's hue and reach black and white.
 */
#include "core/theme/app_palette.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_qpalette.h"
#include "core/theme/tonal_palette.h"

#include <QtTest>

namespace {

using PaletteColor = QColor AppPalette::*;
using ThemeColor = QColor AppTheme::*;

} // namespace

// Registers the pointer-to-member types and AppTheme so they can be QTest columns and go through
// QFETCH.
Q_DECLARE_METATYPE(PaletteColor)
Q_DECLARE_METATYPE(ThemeColor)
Q_DECLARE_METATYPE(AppTheme)

class TestAppTheme : public QObject
{
    Q_OBJECT

private slots:
    void palettesHoldTheBrandColours_data()
    {
        QTest::addColumn<PaletteColor>("color");
        // QRgb values are ARGB with the alpha in the top byte; 0xFF there means opaque.
        QTest::addColumn<QRgb>("light");
        QTest::addColumn<QRgb>("dark");

        QTest::newRow("gradientStart") << &AppPalette::gradientStart << 0xFF0E1424u << 0xFF070B14u;
        QTest::newRow("gradientEnd") << &AppPalette::gradientEnd << 0xFF1B2440u << 0xFF121A2Fu;
        QTest::newRow("primary") << &AppPalette::primary << 0xFF4F5BD5u << 0xFF8F98FFu;
        // The accent is the same in both palettes, which is why lerpRunsFromOnePaletteToTheOther
        // expects the halfway accent to equal the light one.
        QTest::newRow("accent") << &AppPalette::accent << 0xFFF2A93Bu << 0xFFF2A93Bu;
        QTest::newRow("background") << &AppPalette::background << 0xFFF7F8FCu << 0xFF0B1020u;
        QTest::newRow("surface") << &AppPalette::surface << 0xFFFFFFFFu << 0xFF141B2Eu;
        QTest::newRow("border") << &AppPalette::border << 0xFFE3E7F0u << 0xFF29324Au;
        QTest::newRow("textPrimary") << &AppPalette::textPrimary << 0xFF111726u << 0xFFF4F6FBu;
        QTest::newRow("textMuted") << &AppPalette::textMuted << 0xFF5B6478u << 0xFFAAB3C7u;
        QTest::newRow("danger") << &AppPalette::danger << 0xFFE5484Du << 0xFFFF6B70u;
    }

    void palettesHoldTheBrandColours()
    {
        QFETCH(PaletteColor, color);
        QFETCH(QRgb, light);
        QFETCH(QRgb, dark);
        // .* applies the member pointer from the row to whichever palette is named, and rgba()
        // includes alpha in the comparison.
        QCOMPARE((AppPalette::light().*color).rgba(), light);
        QCOMPARE((AppPalette::dark().*color).rgba(), dark);
        // The themes carry the same palettes.
        QCOMPARE((AppTheme::light().palette.*color).rgba(), light);
        QCOMPARE((AppTheme::dark().palette.*color).rgba(), dark);
    }

    void lerpRunsFromOnePaletteToTheOther()
    {
        const AppPalette light = AppPalette::light();
        const AppPalette dark = AppPalette::dark();
        // At the ends lerp must give each palette back exactly, with no rounding drift.
        QCOMPARE(light.lerp(dark, 0), light);
        QCOMPARE(light.lerp(dark, 1), dark);

        const AppPalette halfway = light.lerp(dark, 0.5);
        QCOMPARE(halfway.primary.rgba(), 0xFF6F7AEAu); // 0x4F5BD5 and 0x8F98FF, halves rounded up
        // White and 0x141B2E average per channel: 255 and 20 give 137.5, rounded to 138 (0x8A);
        // 255 and 27 give 141 (0x8D); 255 and 46 give 150.5, rounded to 151 (0x97).
        QCOMPARE(halfway.surface.rgba(), 0xFF8A8D97u);
        QCOMPARE(halfway.accent, light.accent);
        // The free lerp on QColor interpolates alpha too: 0 and 255 halfway give 127.5, rounded to
        // 128 in every channel.
        QCOMPARE(lerp(QColor(0, 0, 0, 0), QColor(255, 255, 255, 255), 0.5), QColor(128, 128, 128, 128));
    }

    void themesReplaceFourSchemeRolesWithThePalette_data()
    {
        QTest::addColumn<AppTheme>("theme");
        QTest::newRow("light") << AppTheme::light();
        QTest::newRow("dark") << AppTheme::dark();
    }

    void themesReplaceFourSchemeRolesWithThePalette()
    {
        QFETCH(AppTheme, theme);
        // Only these four scheme roles are checked against the palette; the other roles of the
        // scheme are not looked at here.
        QCOMPARE(theme.scheme.primary, theme.palette.primary);
        QCOMPARE(theme.scheme.surface, theme.palette.background);
        QCOMPARE(theme.scheme.error, theme.palette.danger);
        QCOMPARE(theme.scheme.onSurface, theme.palette.textPrimary);
    }

    void themesDifferInTheirComponentColours()
    {
        QCOMPARE(AppTheme::light().brightness, Brightness::Light);
        // Field fill and the text on filled buttons differ between the themes, unlike the fixed
        // colours below.
        QCOMPARE(AppTheme::light().fieldFill.rgba(), 0xFFFFFFFFu);
        QCOMPARE(AppTheme::light().onFilledButton.rgba(), 0xFFFFFFFFu);
        QCOMPARE(AppTheme::dark().brightness, Brightness::Dark);
        QCOMPARE(AppTheme::dark().fieldFill.rgba(), 0xFF0F1628u);
        QCOMPARE(AppTheme::dark().onFilledButton.rgba(), 0xFF0E1424u);
    }

    void fixedColoursAreTheSameInBothThemes_data()
    {
        QTest::addColumn<ThemeColor>("color");
        QTest::addColumn<QRgb>("rgba");

        QTest::newRow("errorRed") << &AppTheme::errorRed << 0xFFE5484Du;
        QTest::newRow("brandIndigo") << &AppTheme::brandIndigo << 0xFF4F5BD5u;
        QTest::newRow("neutralGrey") << &AppTheme::neutralGrey << 0xFF5B6478u;
        QTest::newRow("headerGradientStart") << &AppTheme::headerGradientStart << 0xFF0E1424u;
        QTest::newRow("headerGradientEnd") << &AppTheme::headerGradientEnd << 0xFF1B2440u;
        QTest::newRow("onBrand") << &AppTheme::onBrand << 0xFFFFFFFFu;
        QTest::newRow("qrBackground") << &AppTheme::qrBackground << 0xFFFFFFFFu;
        QTest::newRow("qrModules") << &AppTheme::qrModules << 0xFF000000u;
        QTest::newRow("qrText") << &AppTheme::qrText << 0xFF111726u;
        // The only entry that is not opaque: its alpha byte is 0x8A.
        QTest::newRow("scrim") << &AppTheme::scrim << 0x8A000000u;
    }

    // The colours the look keeps in either theme, where the palette's neighbours of several of
    // them (danger, primary, textMuted, gradient, textPrimary) change with the brightness.
    void fixedColoursAreTheSameInBothThemes()
    {
        QFETCH(ThemeColor, color);
        QFETCH(QRgb, rgba);
        QCOMPARE((AppTheme::light().*color).rgba(), rgba);
        QCOMPARE((AppTheme::dark().*color).rgba(), rgba);
        // Interpolating between the themes at 0.5 must keep each fixed colour, which holds because
        // both ends are equal.
        QCOMPARE((AppTheme::light().lerp(AppTheme::dark(), 0.5).*color).rgba(), rgba);
    }

    void themeLerpEndsOnTheTarget()
    {
        const AppTheme light = AppTheme::light();
        const AppTheme dark = AppTheme::dark();
        QCOMPARE(light.lerp(dark, 0), light);
        QCOMPARE(light.lerp(dark, 1), dark);
        // Brightness is not blended: the test expects it to stay Light at 0.4 and be Dark at 0.6,
        // without pinning where between them it switches.
        QCOMPARE(light.lerp(dark, 0.4).brightness, Brightness::Light);
        QCOMPARE(light.lerp(dark, 0.6).brightness, Brightness::Dark);
    }

    // Reuses the light and dark rows of the scheme test.
    void qpaletteSetsEveryRoleOfEveryGroup_data() { themesReplaceFourSchemeRolesWithThePalette_data(); }

    void qpaletteSetsEveryRoleOfEveryGroup()
    {
        QFETCH(AppTheme, theme);
        const QPalette qpalette = themeQPalette(theme);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            // Walks every role index below NColorRoles except NoRole, in all three groups;
            // isBrushSet fails for any role themeQPalette left unset.
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                if (role == QPalette::NoRole)
                    continue;
                QVERIFY2(qpalette.isBrushSet(group, QPalette::ColorRole(role)),
                         qPrintable(QStringLiteral("group %1 role %2 is left to the platform").arg(group).arg(role)));
            }
        }
        QCOMPARE(qpalette.color(QPalette::Active, QPalette::Window), theme.palette.background);
        QCOMPARE(qpalette.color(QPalette::Active, QPalette::WindowText), theme.palette.textPrimary);
        QCOMPARE(qpalette.color(QPalette::Active, QPalette::Base), theme.fieldFill);
        QCOMPARE(qpalette.color(QPalette::Inactive, QPalette::Text), theme.palette.textPrimary);
        // Disabled text uses 0.38 opacity: 0.38 × 255 = 96.9, which qRound makes 97.
        QCOMPARE(qpalette.color(QPalette::Disabled, QPalette::Text).alpha(), qRound(0.38 * 255));
    }

    void tonesKeepTheSeedsHueAndReachBlackAndWhite()
    {
        const QColor seed = QColor::fromRgb(0x4F5BD5);
        const TonalPalette palette = TonalPalette::of(seed);
        // Tone 0 and tone 100 must be exactly black and white, whatever the seed.
        QCOMPARE(palette.tone(0), QColor(Qt::black));
        QCOMPARE(palette.tone(100), QColor(Qt::white));

        // The seed's own lightness (L* 44.16) gives the seed back.
        const QColor again = palette.tone(44.16);
        // Each channel may differ from the seed by at most 3, since going from the seed to a tone
        // and back is not exact.
        QVERIFY2(qAbs(again.red() - seed.red()) <= 3 && qAbs(again.green() - seed.green()) <= 3
                     && qAbs(again.blue() - seed.blue()) <= 3,
                 qPrintable(again.name()));
        // Lighter tones of the same hue stay blue-violet.
        const QColor container = palette.tone(90);
        // A high tone of the seed stays blue-dominant and light, above 200 on QColor's 0–255
        // lightness scale.
        QVERIFY(container.blue() > container.red() && container.blue() > container.green());
        QVERIFY(container.lightness() > 200);
    }
};

// Runs without a GUI application; the moc include supplies the Q_OBJECT code for this .cpp file.
QTEST_GUILESS_MAIN(TestAppTheme)
#include "test_app_theme.moc"
