#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// An indeterminate circular progress indicator of a fixed diameter: an arc that sweeps round
// without end. The animation runs only while the indicator can be seen. Screen readers meet it as
// a busy progress bar named by its accessible name, or "Loading" without one.
class CircularProgress : public QWidget
{
    Q_OBJECT

public:
    CircularProgress(int diameter, qreal strokeWidth, const QColor &color, QWidget *parent = nullptr);

    bool isSpinning() const { return m_spin.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_strokeWidth;
    QColor m_color;
    QVariantAnimation m_spin;
};
