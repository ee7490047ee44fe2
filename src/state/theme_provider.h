#pragma once

#include <QObject>
#include <QString>

enum class ThemeMode { system, light, dark };

// The app-wide theme mode, stored under "theme_mode" as the mode's name.
class ThemeProvider final : public QObject {
    Q_OBJECT
public:
    explicit ThemeProvider(QObject* parent = nullptr);

    [[nodiscard]] ThemeMode themeMode() const { return m_mode; }
    // An equal mode changes nothing.
    void setThemeMode(ThemeMode mode);
    // system → light → dark → system.
    void cycle();

    [[nodiscard]] static QString nameOf(ThemeMode mode);

Q_SIGNALS:
    void changed();

private:
    ThemeMode m_mode = ThemeMode::system;
};
