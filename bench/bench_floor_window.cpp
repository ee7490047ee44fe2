// The floor of the start-up and idle figures: the smallest Qt Widgets program, one label in a
// window of the main window's size. It prints its first-frame line the way the app does, from
// the event loop's first pass after the window is shown, and then idles until it is ended.
// Built twice: alone, and linked with the app's libraries (which it does not use).

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Quobel Keld"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(1280, 800);
    label.show();
    QTimer::singleShot(0, [] {
        std::fputs("[FLOOR] first frame\n", stderr);
        std::fflush(stderr);
    });
    return QApplication::exec();
}
