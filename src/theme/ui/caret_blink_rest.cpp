#include "theme/ui/caret_blink_rest.h"

#include <QApplication>
#include <QEvent>

CaretBlinkRest* CaretBlinkRest::install(int restMs)
{
    static CaretBlinkRest* rest = nullptr;
    if (!rest) {
        rest = new CaretBlinkRest(restMs, qApp);
        qApp->installEventFilter(rest);
    }
    return rest;
}

CaretBlinkRest::CaretBlinkRest(int restMs, QObject* parent)
    : QObject(parent)
    , m_restMs(restMs)
    , m_flashTime(QApplication::cursorFlashTime())
{
    m_lastInput.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CaretBlinkRest::check);
    m_timer.start(m_restMs);
}

bool CaretBlinkRest::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
        // Input only notes the time; the timer asks at the end of the rest whether more came.
        m_lastInput.restart();
        if (m_resting) {
            wake();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkRest::wake()
{
    m_resting = false;
    QApplication::setCursorFlashTime(m_flashTime);
    m_timer.start(m_restMs);
}

void CaretBlinkRest::check()
{
    const qint64 quiet = m_lastInput.elapsed();
    if (quiet < m_restMs) {
        m_timer.start(int(m_restMs - quiet));
        return;
    }
    // A platform that never blinks has nothing to stop.
    if (m_flashTime > 0) {
        m_resting = true;
        QApplication::setCursorFlashTime(0);
    }
}
