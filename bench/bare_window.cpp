// The least a Qt Widgets program does to show a window: the yardstick for the app's start,
// memory and idle CPU. With --animate a looping animation repaints a bar, as the app's
// looping animations repaint their widgets.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

class PulsingBar : public QWidget
{
public:
    explicit PulsingBar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(8);
        m_animation.setStartValue(0.0);
        m_animation.setEndValue(1.0);
        m_animation.setDuration(1600);
        m_animation.setLoopCount(-1);
        connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_progress = value.toReal();
            update();
        });
        m_animation.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width() * m_progress, height()), palette().highlight());
    }

private:
    QVariantAnimation m_animation;
    qreal m_progress = 0.0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A bare Qt Widgets window"), &window), 0, Qt::AlignCenter);
    if (QApplication::arguments().contains(QStringLiteral("--animate")))
        layout->addWidget(new PulsingBar(&window));
    window.resize(1024, 760);
    window.show();
    return QApplication::exec();
}
