#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The brand's logo, drawn from the shipped image at a fixed height, sharp at any screen
// scale. It can be drawn scaled about its centre (the splash screen's pulse); the widget is
// as large as the largest scale it is built for, so the logo is never clipped.
class BrandLogo : public QWidget
{
    Q_OBJECT

public:
    explicit BrandLogo(int logicalHeight, qreal largestScale = 1.0, QWidget *parent = nullptr);

    // Not translated: the brand reads the same in every language.
    static QString word() { return QStringLiteral("Obralin"); }
    static QString assetPath() { return QStringLiteral("assets/branding/logo_transparent.png"); }

    void setScale(qreal scale);
    qreal scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The logo at the height it is drawn at, for the screen's pixel ratio; shared by every
    // logo of that height.
    static QPixmap pixmapFor(int logicalHeight, qreal devicePixelRatio);

    int m_logicalHeight;
    QPixmap m_logo; // the shared pixmap last drawn, kept so a pulse's frames need no lookup
    bool m_drawable = false;
    qreal m_scale = 1.0;
};
