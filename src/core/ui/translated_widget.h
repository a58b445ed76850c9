#pragma once

#include <QWidget>

// A widget whose texts come from the catalogue in force: retranslate() runs again whenever
// the language changes. A subclass calls it once itself when built.
class TranslatedWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    virtual void retranslate() = 0;
    void changeEvent(QEvent *event) override;
};
