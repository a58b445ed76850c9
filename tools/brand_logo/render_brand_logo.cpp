// Renders the Obralin mark: an indigo tile holding an open white "O" whose opening carries a
// warm amber dot. Solid shapes with wide gaps, so it stays legible at 36 px, and a tile that
// keeps its own contrast on light and dark backgrounds alike.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QtMath>

namespace {

constexpr int side = 512;
constexpr qreal tileInset = 8;
constexpr qreal tileRadius = 116;
constexpr qreal ringRadius = 122;
constexpr qreal ringStroke = 62;
// The opening of the "O" faces the top right.
constexpr qreal openingCentreDegrees = 45;
constexpr qreal openingDegrees = 92;
constexpr qreal dotDiameter = 64;

const QColor indigo = QColor::fromRgba(0xFF4F5BD5);
const QColor indigoLight = QColor::fromRgba(0xFF6B76E6);
const QColor indigoDeep = QColor::fromRgba(0xFF3C46B4);
const QColor amber = QColor::fromRgba(0xFFF2A93B);

void drawTile(QPainter &painter)
{
    const QRectF tile(tileInset, tileInset, side - 2 * tileInset, side - 2 * tileInset);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0.0, indigoLight);
    fill.setColorAt(0.55, indigo);
    fill.setColorAt(1.0, indigoDeep);
    QPainterPath shape;
    shape.addRoundedRect(tile, tileRadius, tileRadius);
    painter.fillPath(shape, fill);
}

void drawOpenRing(QPainter &painter, const QPointF &centre)
{
    QPen pen(Qt::white, ringStroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF circle(centre.x() - ringRadius, centre.y() - ringRadius, 2 * ringRadius, 2 * ringRadius);
    // Qt counts counter-clockwise from three o'clock in sixteenths of a degree.
    const qreal start = openingCentreDegrees + openingDegrees / 2;
    painter.drawArc(circle, qRound(start * 16), qRound((360 - openingDegrees) * 16));
}

void drawDot(QPainter &painter, const QPointF &centre)
{
    const qreal angle = qDegreesToRadians(openingCentreDegrees);
    const QPointF dotCentre(centre.x() + ringRadius * qCos(angle), centre.y() - ringRadius * qSin(angle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(amber);
    painter.drawEllipse(dotCentre, dotDiameter / 2, dotDiameter / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: render_brand_logo <output.png>\n";
        return 2;
    }

    QImage logo(side, side, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2.0, side / 2.0);
    drawTile(painter);
    drawOpenRing(painter, centre);
    drawDot(painter, centre);
    painter.end();

    if (!logo.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        QTextStream(stderr) << "cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
