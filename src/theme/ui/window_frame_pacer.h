#pragma once

#include "theme/ui/paint_end_clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Paints a top-level window at most once per display frame, as a compositor with vertical sync
// would: updates that arrive within a frame of the last paint are held and painted together at
// the frame's end. Without it, two unrelated sources that tick near 60 Hz (an animation's timer
// and a streaming reply's layout) now and then paint twice within one refresh of the screen,
// which costs a paint the screen never shows.
//
// The frame follows the refresh rate of the window's screen (60 Hz when the screen reports
// none). The first paint after a quiet spell is never delayed.
class WindowFramePacer final : public QObject {
    Q_OBJECT
public:
    // Paces `window` (a top-level widget) for as long as both exist.
    static WindowFramePacer* install(QWidget* window);

    [[nodiscard]] qint64 frameNs() const;
    // Paints that were held to the end of their frame, since the pacer was installed.
    [[nodiscard]] int heldPaints() const { return m_held; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowFramePacer(QWidget* window);
    void release();
    void paintNow();
    // Paints the held updates once `remainingNs` have passed.
    void holdFor(qint64 remainingNs);

    QPointer<QWidget> m_window;
    // The widgets whose update requests are held, each painted once at the frame's end.
    QList<QPointer<QWidget>> m_heldWidgets;
    QTimer m_release;
    PaintEndClock m_sincePaint;
    bool m_releasing = false;
    bool m_passing = false;
    int m_held = 0;
};
