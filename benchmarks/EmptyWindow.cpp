// The yardstick of the program's start-up: an empty QApplication that shows one window and ends
// once it has been drawn, as the program does when CORBALT_QUIT_WHEN_SHOWN is set.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Corbalt"));
    window.resize(640, 480);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
