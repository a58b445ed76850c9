#pragma once

#include "core/ui/translated_widget.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QToolButton;

// The in-window title bar of the signed-in screens: an optional back button, the title, and
// the screen's actions at the end.
class TitleBar : public TranslatedWidget
{
    Q_OBJECT

public:
    explicit TitleBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setBackVisible(bool visible);
    // Placed at the end, in the order added.
    void addTrailingWidget(QWidget *widget);
    // An icon button at the end that triggers the action and shows its icon and tooltip; its
    // accessible name is the action's text. The action's shortcuts work while it is shown.
    QToolButton *addActionButton(QAction *action, const QString &objectName);

signals:
    void backRequested();

protected:
    void retranslate() override;

private:

    QHBoxLayout *m_layout;
    QToolButton *m_back;
    QLabel *m_title;
};
