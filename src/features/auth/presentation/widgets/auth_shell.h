#pragma once

#include "core/ui/translated_widget.h"

class AppScope;
class AppRouter;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The page frame of the signed-out screens: a centred column at most 420 pixels wide with the
// brand mark, a title, a subtitle and the screen's body, scrolling when the window is too
// short. When there is a screen to go back to, a back button sits in the top-left corner.
class AuthShell : public TranslatedWidget
{
    Q_OBJECT

public:
    explicit AuthShell(AppScope &scope, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    // Takes the body, under the subtitle; called once.
    void setBody(QWidget *body);

protected:
    void retranslate() override;

private:
    void showBackWhenPossible();

    AppRouter &m_router;
    QToolButton *m_back;
    QLabel *m_title;
    QLabel *m_subtitle;
    QVBoxLayout *m_column;
    QScrollArea *m_scroll;
};
