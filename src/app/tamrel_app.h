#pragma once

#include <QMainWindow>

class AppScope;

// The application's one main window.
class TamrelApp : public QMainWindow
{
    Q_OBJECT

public:
    explicit TamrelApp(AppScope &scope, QWidget *parent = nullptr);

private:
    AppScope &m_scope;
};
