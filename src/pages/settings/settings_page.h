#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class AppScaffold;
class SettingsActionRow;

// "Settings" of the narrow layout: two menu cards, "Privacy & Settings" and "Diagnostics", each
// pushing its page on top of this one, so back returns here.
class SettingsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Pushes a location over the current page.
        std::function<void(const QString& location)> push;
    };

    explicit SettingsPage(Environment environment, QWidget* parent = nullptr);

    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] const QList<SettingsActionRow*>& cards() const { return m_cards; }

private:
    Environment m_env;
    AppScaffold* m_scaffold = nullptr;
    QList<SettingsActionRow*> m_cards;
};
