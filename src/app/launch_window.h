#pragma once

#include <QCoroTask>
#include <QWidget>

#include <chrono>

class SplashScreen;

// The first window, up as soon as the toolkit is: the splash on the device's light or dark
// background until a theme is in force, then on the theme's, built from nothing the registry
// holds, so that start-up can gather what the root window needs while a window is already
// there. The root window takes its place.
class LaunchWindow : public QWidget
{
    Q_OBJECT

public:
    explicit LaunchWindow(bool dark, QWidget *parent = nullptr);

    // Until the window's first frame is on screen, or the limit has passed (a window shown
    // minimised never paints).
    QCoro::Task<> firstFrame(std::chrono::milliseconds limit);

    // Shows the root window where this one is (size, place, maximised or minimised), its splash
    // carrying on from this one's, and hides this window once the root window has drawn its
    // first frame over it, or the limit has passed.
    QCoro::Task<> handOverTo(QWidget &root, std::chrono::milliseconds limit);

signals:
    void painted();
    void rootPainted();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SplashScreen *m_splash;
    bool m_painted = false;
};
