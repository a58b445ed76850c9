#pragma once

#include <QByteArray>
#include <QColor>

// The PNG file of a small square of one colour, as a picked picture or a downloaded avatar.
QByteArray pngOf(QColor color);
