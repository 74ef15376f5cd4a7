// The yardstick of the program's start-up: an empty QApplication that shows one window and tells
// when it has been drawn, as the program does when CORBALT_QUIT_WHEN_SHOWN is set.

#include "app/shell/FirstWindowSignal.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Corbalt::Shell::FirstWindowSignal signal(app);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Corbalt"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
