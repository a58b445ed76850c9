#pragma once

#include <QLabel>

// One line of plain text cut with an ellipsis where the width the layout gives it ends, and cut
// anew whenever that width changes. Screen readers get the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // The text as it fits the label's width now.
    QString shownText() const;

    // It can be as narrow as the layout needs; the text is cut to fit.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
