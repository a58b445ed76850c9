#pragma once

#include <QObject>

#include <initializer_list>

class QAbstractAnimation;
class QWidget;

// Runs a widget's animations only while it can be seen: shown, its window not minimised and
// the application active. Qt's animations tick on a shared timer whether anyone looks or not,
// so a looping one would keep costing behind a hidden screen. Each animation starts the first
// time the widget is seen; after that it is paused and resumed.
class VisibleAnimations : public QObject
{
    Q_OBJECT

public:
    // Owned by widget; the animations must outlive it or be its children.
    VisibleAnimations(QWidget *widget, std::initializer_list<QAbstractAnimation *> animations);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(bool seen);
    bool isSeen() const;

    QWidget *m_widget;
    QList<QAbstractAnimation *> m_animations;
    Qt::ApplicationState m_applicationState;
    bool m_started = false;
};
