#pragma once

#include <QWidget>

// The logo beside the brand word, at the top of every signed-out screen.
class BrandMark : public QWidget
{
    Q_OBJECT

public:
    explicit BrandMark(QWidget *parent = nullptr);
};
