/*
 * Checks QrCodeView, which turns bytes or a string into a square of modules and paints them into a
 * fixed-size picture with a white quiet margin. rendered paints the view onto a red pixmap at a
 * chosen device pixel ratio, and scanned hands that image to the zbarimg decoder to read the text
 * back. Other tests read the module grid directly, through modules() after setText or through the
 * static encode, to check which version is chosen, how strings are encoded and what happens on
 * overflow. The pixel test checks that every pixel is pure black or white and that each module's
 * middle matches the grid.
 */
#include "core/ui/qr_code_view.h"

#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// 79 bytes, one past the 78 that version 4 holds at level L, so it needs version 5.
const QByteArray setupLink = "otpauth://totp/Obralin:anna%40example.hu?secret=JBFHX9CSUMMI2IFV&issuer=Obralin";
const QByteArray longSetupLink = "otpauth://totp/Obralin:kovacs.erzsebet%40example.hu"
                                 "?secret=JBMRJ6EKCWZR0FQOGWITP2VPTILP1DCI&issuer=Obralin&algorithm=SHA1&digits=6&period=30";

// The view as painted into a picture of the given device pixel ratio. The picture starts out
// red, so that a pixel the view leaves unpainted shows.
QImage rendered(const QByteArray &text, qreal devicePixelRatio)
{
    QrCodeView view;
    view.setText(text);
    // The pixmap is sized in device pixels, and with its ratio set the view still paints in
    // logical coordinates over the whole of it.
    QPixmap picture(view.size() * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::red);
    view.render(&picture);
    // Converted to RGB32, so each pixel reads back with full alpha and can be compared directly
    // with qRgb values.
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

// What a real decoder reads from the picture; nothing when it finds no code.
std::optional<QByteArray> scanned(const QImage &image)
{
    // The folder and the file in it are deleted when this function returns, so the decoder must
    // run and finish here.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("code.png"));
    if (!image.save(path))
        return std::nullopt;
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    // A decoder that fails to start, times out or exits with a nonzero code counts as reading
    // nothing.
    if (!zbar.waitForFinished() || zbar.exitCode() != 0)
        return std::nullopt;
    return zbar.readAllStandardOutput().chopped(1); // the line feed after the text
}

bool isBlackOrWhite(QRgb pixel)
{
    return pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255);
}

} // namespace

// The two-factor setup link as a QR code: phones must read it back exactly, from a picture
// that stays sharp at every screen scale.
class TestQrCodeView : public QObject
{
    Q_OBJECT

private slots:
    void aDecoderReadsBackTheText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qreal>("devicePixelRatio");
        QTest::newRow("setup link, ratio 1") << setupLink << 1.0;
        QTest::newRow("setup link, ratio 2") << setupLink << 2.0;
        QTest::newRow("setup link, ratio 1.5") << setupLink << 1.5;
        QTest::newRow("long setup link, ratio 1") << longSetupLink << 1.0;
        QTest::newRow("long setup link, ratio 2") << longSetupLink << 2.0;
        // Even empty text must give a symbol that decodes back to zero bytes, which differs from
        // the nullopt of a failed scan.
        QTest::newRow("empty text") << QByteArray() << 1.0;
    }

    void aDecoderReadsBackTheText()
    {
#ifdef Q_OS_WIN
        QSKIP("zbarimg is Debian's, which a Windows program cannot start and read");
#endif
        QFETCH(QByteArray, text);
        QFETCH(qreal, devicePixelRatio);

        QCOMPARE(scanned(rendered(text, devicePixelRatio)), std::optional(text));
    }

    // Versions from the byte-mode capacities of ISO/IEC 18004 at level L: 78 bytes fill
    // version 4, 106 version 5, 134 version 6, 154 version 7.
    void theSymbolIsTheSmallestVersionAtLevelL_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("version");
        QTest::newRow("empty") << QByteArray() << 1;
        // Dropping one byte leaves 78, the most that version 4 holds.
        QTest::newRow("78 bytes") << QByteArray(setupLink).remove(24, 1) << 4;
        QTest::newRow("79 bytes") << setupLink << 5;
        QTest::newRow("140 bytes") << longSetupLink << 7;
    }

    void theSymbolIsTheSmallestVersionAtLevelL()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, version);

        QrCodeView view;
        view.setText(text);
        // Each version adds 4 modules per side to 21: version 5 gives 37.
        QCOMPARE(view.modules().size, 17 + 4 * version);
        // The dark flags cover the whole square, one per module, row by row.
        QCOMPARE(view.modules().dark.size(), view.modules().size * view.modules().size);
    }

    void everyModuleIsWholeDevicePixelsInsideAnExactWhiteMargin_data()
    {
        QTest::addColumn<qreal>("devicePixelRatio");
        QTest::newRow("ratio 1") << 1.0;
        QTest::newRow("ratio 1.5") << 1.5;
        QTest::newRow("ratio 2") << 2.0;
        QTest::newRow("ratio 3") << 3.0;
    }

    void everyModuleIsWholeDevicePixelsInsideAnExactWhiteMargin()
    {
        QFETCH(qreal, devicePixelRatio);

        const QImage image = rendered(setupLink, devicePixelRatio);
        const QrModules modules = QrCodeView::encode(setupLink);
        // At ratio 1.5 the side and the margin become their logical sizes times 1.5, rounded to
        // whole device pixels.
        const int side = qRound(QrCodeView::sideLength * devicePixelRatio);
        const int margin = qRound(QrCodeView::quietMargin * devicePixelRatio);
        QCOMPARE(image.size(), QSize(side, side));

        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb pixel = image.pixel(x, y);
                QVERIFY2(isBlackOrWhite(pixel), qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                // A pixel lies in the margin when it falls within margin pixels of any edge; no
                // dark module may reach that band.
                const bool inMargin = x < margin || y < margin || x >= side - margin || y >= side - margin;
                if (inMargin)
                    QVERIFY2(pixel == qRgb(255, 255, 255), qPrintable(QStringLiteral("margin pixel %1,%2").arg(x).arg(y)));
            }
        }

        // The symbol reaches the margin on every side: the three finder patterns' outer corners.
        const int far = side - margin - 1;
        // Finder patterns sit at the top-left, top-right and bottom-left corners; the bottom-right
        // has none, so it is not checked.
        QCOMPARE(image.pixel(margin, margin), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(far, margin), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(margin, far), qRgb(0, 0, 0));

        // Each module's middle has the module's colour.
        const qreal module = (side - 2 * margin) / qreal(modules.size);
        for (int row = 0; row < modules.size; ++row) {
            for (int column = 0; column < modules.size; ++column) {
                // The middle is truncated to a whole pixel, which stays inside the module at every
                // tested ratio only if module edges fall on whole device pixels.
                const QPoint middle(int(margin + (column + 0.5) * module), int(margin + (row + 0.5) * module));
                const QRgb expected = modules.isDark(column, row) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                QVERIFY2(image.pixel(middle) == expected, qPrintable(QStringLiteral("module %1,%2").arg(column).arg(row)));
            }
        }
    }

    void aStringGoesInAsUtf8()
    {
        const QString label = QStringLiteral("otpauth://totp/Obralin:%1").arg(QString::fromUtf8("Kovács Ődön"));
        QrCodeView view;
        view.setText(label);

        QCOMPARE(view.modules().dark, QrCodeView::encode(label.toUtf8()).dark);
        // The accented letters encode to different bytes in Latin-1, so a matching grid would mean
        // the view had not used UTF-8.
        QVERIFY(view.modules().dark != QrCodeView::encode(label.toLatin1()).dark);
    }

    void aTextThatFitsNoVersionLeavesTheViewWhite()
    {
        // Version 40 at level L holds 2953 bytes.
        const QImage image = rendered(QByteArray(2954, 'a'), 1.0);

        // Size 0 marks that no version fits; the view then paints only white, and any red left
        // unpainted would fail the loop below.
        QCOMPARE(QrCodeView::encode(QByteArray(2954, 'a')).size, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y), qRgb(255, 255, 255));
    }
};

// Generates main(), which creates the application that QrCodeView needs.
QTEST_MAIN(TestQrCodeView)
#include "test_qr_code_view.moc"
