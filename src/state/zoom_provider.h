#pragma once

#include <QObject>

// The desktop zoom of the main pane, kept between 0.6 and 2.0 and stored under
// "desktop_zoom_v1".
class ZoomProvider final : public QObject {
    Q_OBJECT
public:
    explicit ZoomProvider(QObject* parent = nullptr);

    static constexpr double kMin = 0.6;
    static constexpr double kMax = 2.0;

    [[nodiscard]] double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn() { setZoom(m_zoom + 0.1); }
    void zoomOut() { setZoom(m_zoom - 0.1); }
    void reset() { setZoom(1.0); }

Q_SIGNALS:
    void changed();

private:
    double m_zoom = 1.0;
};
