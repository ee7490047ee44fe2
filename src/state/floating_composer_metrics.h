#pragma once

#include <QObject>

// The floating composer's measured height in logical pixels, app-wide: 0 until the composer has
// reported itself after a layout. Pages that keep their foot clear of the composer listen to
// composerHeightChanged().
class FloatingComposerMetrics final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static FloatingComposerMetrics& instance();

    [[nodiscard]] double composerHeight() const { return m_height; }
    // Publishes the height only when it differs from the held one by 0.5 or more (or either is
    // not a number), so sub-pixel jitter of the layout rebuilds nothing.
    void setHeight(double height);

Q_SIGNALS:
    void composerHeightChanged(double height);

private:
    FloatingComposerMetrics() = default;

    double m_height = 0.0;
};
