#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// A page of every themed widget kind, in Hungarian from the shipped catalogue, for looking at
// a theme and for checking its colours pixel by pixel.
class ThemeSample : public QWidget
{
public:
    explicit ThemeSample(QWidget *parent = nullptr);

    QLineEdit *restingField = nullptr;
    QLineEdit *focusedField = nullptr;
    QLineEdit *failedField = nullptr;
    QPushButton *filledButton = nullptr;
};
