#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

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
    // The current test fails when a scroll bar shown in the picture is the platform's rather
    // than the theme's (see platformScrollBars); the picture is written all the same.
    static QString save(QWidget* widget, const QString& name, QSize size,
                        const QString& folder = defaultFolder());

    // The scroll bars shown under `root` that are not the theme's, each named by the path from
    // `root` to its scroll area (class and object name of every widget on the way) and its
    // direction. Bars that keep the platform's look on purpose are left out.
    [[nodiscard]] static QStringList platformScrollBars(const QWidget* root);
};
