#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <initializer_list>

class QAbstractAnimation;
class QWidget;
class QWindow;

// Runs a widget's animations only while it can be seen: shown, its window neither minimised nor
// unmapped and, unless told otherwise, the application active. Qt's animations tick on a shared
// timer whether anyone looks or not, so a looping one would keep costing behind a hidden screen.
// Each animation starts the first time the widget is seen, unless it no longer stands at its
// beginning; after that it is paused and resumed.
class VisibleAnimations : public QObject
{
    Q_OBJECT

public:
    // An indicator of work under way keeps moving while another program has the focus: it is
    // still on screen, and a frozen one would look stuck.
    enum class WhileInactive { Pause, Run };

    // Owned by widget. The animations may be the widget's members: one destroyed first is left alone.
    VisibleAnimations(QWidget *widget, std::initializer_list<QAbstractAnimation *> animations,
                      WhileInactive whileInactive = WhileInactive::Pause);

    // After the owner starts or winds an animation itself: paused at once unless the widget is seen.
    void refresh();

signals:
    void seenChanged(bool seen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isSeen() const;
    void apply(bool seen);
    void watchWindow();

    QWidget *m_widget;
    QList<QPointer<QAbstractAnimation>> m_animations;
    WhileInactive m_whileInactive;
    Qt::ApplicationState m_applicationState;
    bool m_seen = false;
    // The window whose state and exposure are followed; until it reports an exposure, a shown
    // widget counts as exposed (the first report comes after the first show).
    QPointer<QWidget> m_topLevel;
    QPointer<QWindow> m_window;
    bool m_exposureReported = false;
    bool m_exposed = false;
};
