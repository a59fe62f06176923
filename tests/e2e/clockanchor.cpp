// The anchor for the speech run's CPU figure: the least a Qt window with a
// clock and a progress bar costs, the two things the main window keeps
// moving between the events of a net (both redrawn every 100 ms).
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("clock anchor"));
    auto *clock = new QLabel(&window);
    auto *bar = new QProgressBar(&window);
    bar->setRange(0, 45 * 3540);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(clock);
    layout->addWidget(bar);
    QTimer timer;
    int units = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
        units += 354;
        bar->setValue(units % bar->maximum());
    });
    timer.start(100);
    window.show();
    return application.exec();
}
