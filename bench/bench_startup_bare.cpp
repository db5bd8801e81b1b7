// The bare Qt widgets window that bench_startup starts beside the program: a plain main window
// of the program's size, linked with Qt Widgets only. Says "shown" once it is on screen, then
// its memory and process figures.
#include "bench/startupprobe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    using namespace startupprobe;
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setCentralWidget(new QLabel(QStringLiteral("A bare Qt widgets window")));
    window.resize(1362, 775);
    ShownProbe probe([&window]() -> QWidget* { return &window; },
        [] {
            QTimer::singleShot(SettleMs, [] {
                say(figuresLine());
                QCoreApplication::exit(0);
            });
        });
    app.installEventFilter(&probe);
    window.show();
    return app.exec();
}
