#pragma once

#include <QPushButton>

// A filled or a text button of the signed-out screens, found by its objectName.
class FormButton : public QPushButton
{
    Q_OBJECT

public:
    enum class Look { Filled, Text };

    FormButton(const QString &name, Look look, QWidget *parent = nullptr);

    // Also the accessible name.
    virtual void setLabel(const QString &label);
};
