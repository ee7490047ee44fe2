#pragma once

#include <QObject>

// The floating composer's measured height in logical pixels, app-wide: 0 until the composer
// has reported one. A new height replaces the held one only when they differ by at least half
// a pixel. UI thread only.
class FloatingComposerMetrics final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static FloatingComposerMetrics& instance();

    [[nodiscard]] double height() const { return m_height; }
    void setHeight(double height);

Q_SIGNALS:
    void heightChanged(double height);

private:
    FloatingComposerMetrics() = default;

    double m_height = 0;
};
