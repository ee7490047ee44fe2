#pragma once

#include <QSize>
#include <QString>

class QWidget;

// Renders a widget to a PNG so a screen can be looked at; tests assert on the widget tree, never
// on these pixels.
class Screenshot final {
public:
    Screenshot() = delete;

    [[nodiscard]] static QString defaultFolder();

    // Resizes the widget to `size`, lays it out and writes "<folder>/<name>.png" (".png" is added
    // unless `name` has it; the folder is created). A hidden widget is shown off-screen for the
    // grab and hidden again. Returns the file path, or an empty text when writing failed.
    static QString save(QWidget* widget, const QString& name, QSize size,
                        const QString& folder = defaultFolder());
};
