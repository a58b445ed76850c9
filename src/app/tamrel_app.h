#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>

class AppScope;
class QStackedWidget;

// The application's one window. It shows the screen of the router's top location (screens
// beneath it stay alive for going back), keeps the theme and the language on the user's
// choices, offers back navigation with Alt+Left, and with Esc while nothing typed into the
// screen would be lost, and keeps in step with the session on the service (SessionWatch).
class TamrelApp : public QMainWindow
{
    Q_OBJECT

public:
    // Room for a 420-pixel form with its margins; larger windows keep the forms centred.
    static constexpr QSize minimumWindowSize{480, 600};
    static constexpr QSize initialWindowSize{1024, 760};

    explicit TamrelApp(AppScope &scope, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    // Builds the screens of new locations on the stack and drops those that left it.
    void showRouterStack();
    QWidget *buildScreen(const QString &location);
    void goBack();

    struct ShownScreen
    {
        QString location;
        QPointer<QWidget> screen;
    };

    AppScope &m_scope;
    QStackedWidget *m_screens;
    QList<ShownScreen> m_shown;
};
