// A window for the X11 observer's test: shows a title, a label and a line of text given on the
// command line, prints its X window id once it is shown, and stays until its input closes.
//   keld-x11-window <title> <label> <field text>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: keld-x11-window <title> <label> <field text>\n");
        return 2;
    }
    QWidget window;
    window.setWindowTitle(args.at(1));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(args.at(2)));
    auto* field = new QLineEdit;
    field->setText(args.at(3));
    layout->addWidget(field);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return QApplication::exec();
}
