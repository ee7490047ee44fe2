#pragma once

#include <QObject>

class QKeyEvent;

// The desktop zoom of the main pane, kept within 0.6 to 2.0 and stored under
// "desktop_zoom_v1". Watches every key event of the application for the zoom keys (Ctrl with
// "=", "+" or the keypad plus; "-" or the keypad minus; "0" or the keypad 0) from construction
// until dispose(). The stored factor is read at construction (clamped, not rounded) and
// announced by one changed() on the next turn of the event loop; a step taken before that wins.
class ZoomProvider final : public QObject {
    Q_OBJECT
public:
    explicit ZoomProvider(QObject* parent = nullptr);
    ~ZoomProvider() override;

    static constexpr double kMin = 0.6;
    static constexpr double kMax = 2.0;
    static constexpr double kStep = 0.1;
    static constexpr double kReset = 1.0;

    [[nodiscard]] double zoom() const { return m_zoom; }
    // Clamps, rounds to two decimals; an equal result neither notifies nor stores.
    void setZoom(double zoom);
    void zoomIn() { setZoom(m_zoom + kStep); }
    void zoomOut() { setZoom(m_zoom - kStep); }
    void reset() { setZoom(kReset); }

    // Stops watching the keys.
    void dispose();

    // The key rule: true when `event` is a zoom key (and the step was taken).
    bool handleKey(const QKeyEvent& event);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double m_zoom = kReset;
    bool m_announceLoad = false;
    bool m_listening = false;
};
