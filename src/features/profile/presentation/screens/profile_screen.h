#pragma once

#include <QWidget>

class AppScope;
class TitleBar;

// The account's own screen, opened from the home screen's avatar. For now only its frame:
// the title bar that leads back home.
class ProfileScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileScreen(AppScope &scope, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    TitleBar *m_titleBar;
};
