// The floor of the start-up and idle figures: the smallest Qt Widgets program, one label in a
// window of the main window's size. It prints its first-frame line the way the app's start does:
// from the event loop's first pass after the window's first paint, which is flushed to the screen
// in the same step (the app's line follows its first paint in the same way). Then it idles until
// it is ended. Built twice: alone, and linked with the app's libraries (which it does not use).

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

// Queues the line once the watched widget has handled its first paint.
class FirstPaintLine final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::fputs("[FLOOR] first frame\n", stderr);
                std::fflush(stderr);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Quobel Keld"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(1280, 800);
    FirstPaintLine line;
    label.installEventFilter(&line);
    label.show();
    return QApplication::exec();
}
