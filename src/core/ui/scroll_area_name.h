#pragma once

#include <QString>

class QAbstractScrollArea;

// Names a scrolling area and its scroll bars for screen readers after what it scrolls through
// (a screen's or a sheet's title), so none of them is met as a nameless control.
void nameScrollArea(QAbstractScrollArea *area, const QString &name);
