#include "app/tamrel_app.h"

TamrelApp::TamrelApp(AppScope &scope, QWidget *parent)
    : QMainWindow(parent)
    , m_scope(scope)
{
    setWindowTitle(QStringLiteral("Obralin"));
    resize(1024, 720);
    setMinimumSize(420, 560);
}
