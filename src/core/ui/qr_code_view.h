#pragma once

#include <QByteArray>
#include <QList>
#include <QWidget>

// The modules of one QR code symbol, row by row.
struct QrModules
{
    // Modules on each side, 17 + 4 × version; 0 when the text fits in no version.
    int size = 0;
    QList<bool> dark;

    bool isDark(int column, int row) const { return dark.at(row * size + column); }
};

// A QR code of a text (an otpauth:// link, say) for a phone to scan: black square modules on
// white inside a quiet margin, painted in whole device pixels so that it stays sharp at any
// device pixel ratio. Its user names it for screen readers with setAccessibleName().
class QrCodeView : public QWidget
{
    Q_OBJECT

public:
    // Logical pixels, margin included.
    static constexpr int sideLength = 180;
    static constexpr int quietMargin = 10;

    explicit QrCodeView(QWidget *parent = nullptr);

    // The text is encoded as it is, byte for byte; a QString goes in as UTF-8.
    void setText(const QByteArray &text);
    void setText(const QString &text) { setText(text.toUtf8()); }
    const QrModules &modules() const { return m_modules; }

    // Byte mode, error correction level L, in the smallest version that holds the text: the
    // largest modules a phone camera can get for the size. The empty text is a symbol too.
    static QrModules encode(const QByteArray &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QrModules m_modules;
};
