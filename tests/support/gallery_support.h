#pragma once

#include "theme/ui/ink_tap_surface.h"

#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;

// The shared set-up of the gallery tests: where pictures go, the light / dark / 150 % looks as
// data rows, and the small pieces every gallery page uses.
class Gallery final {
public:
    Gallery() = delete;

    // The page background, so cards and shadows read as they do on a screen.
    class Backdrop : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent* event) override;
    };

    // "<build>/gallery".
    [[nodiscard]] static QString folder();
    // Columns `dark` (bool) and `zoom` (double); rows light, dark and light at 150 % (and dark at
    // 150 % with `darkAt150`).
    static void addLookRows(bool darkAt150 = false);
    // "light", "dark", "light_150", "dark_150".
    [[nodiscard]] static QString tag(bool dark, double zoom);
    // The theme and the zoom of `root`'s scope.
    static void applyLook(QWidget* root, bool dark, double zoom);
    // Writes "<folder>/<name>.png" at `size`, prints the path and returns it (empty on failure).
    static QString save(QWidget* root, const QString& name, QSize size);
    // The pointer entering `widget`'s centre; a tap surface shows its wash at once.
    static void hover(QWidget* widget);
    // A caption line under a sample.
    [[nodiscard]] static QLabel* caption(const QString& text);
};
