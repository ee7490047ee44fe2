#pragma once

#include <QObject>
#include <QString>

enum class ThemeMode { system, light, dark };

// The app-wide theme mode, stored under "theme_mode" as the mode's name ("system", "light",
// "dark"). The stored mode is read when the holder is made and announced by one changed() on the
// next turn of the event loop, so listeners connected right after construction hear it; a mode
// set before that turn wins and the announcement is dropped.
class ThemeProvider final : public QObject {
    Q_OBJECT
public:
    explicit ThemeProvider(QObject* parent = nullptr);

    [[nodiscard]] ThemeMode themeMode() const { return m_mode; }
    // An equal mode changes nothing. Notifies first, then stores.
    void setThemeMode(ThemeMode mode);
    // system → light → dark → system.
    void cycle();

    [[nodiscard]] static QString nameOf(ThemeMode mode);
    // The first mode whose name equals `name`, else system.
    [[nodiscard]] static ThemeMode modeNamed(const QString& name);

Q_SIGNALS:
    void changed();

private:
    ThemeMode m_mode = ThemeMode::system;
    bool m_announceLoad = false;
};
