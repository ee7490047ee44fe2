#pragma once

#include "state/notification_settings_controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AppScaffold;
class PageStates;

// "Notifications": how the assistant reaches the user, per category (push, e-mail, in-app and a
// relevance threshold), the e-mail digest with its three hours, and whether calls mention that
// they are noted. Every change applies at once and is saved on its own (the controller gathers
// edits into one partial update per 300 ms of quiet); a failed save shows a snack bar. The body
// shows placeholder cards while loading, an error card with "Try again", or the content.
class NotificationsSettingsPage final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { loading, error, content };

    struct Environment {
        // The page's state; required. The page takes it over.
        std::unique_ptr<NotificationSettingsController> controller;
        // Replaces the current location; default: ContextUtils::safeNavigate from the page.
        std::function<void(const QString& location)> go;
    };

    explicit NotificationsSettingsPage(Environment environment, QWidget* parent = nullptr);
    ~NotificationsSettingsPage() override;

    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] NotificationSettingsController* controller() const { return m_controller; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    // The widget of the current phase (skeleton, error card or the scrolling content).
    [[nodiscard]] QWidget* phaseWidget() const;

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildBlock(int index);
    [[nodiscard]] QWidget* buildHeading();
    [[nodiscard]] QWidget* buildCategoryCard(int index);
    [[nodiscard]] QWidget* buildDigestCard();
    [[nodiscard]] QWidget* buildCallsCard();
    [[nodiscard]] QWidget* buildSignpost();
    void pickHour(int slot);
    void go(const QString& location);

    Environment m_env;
    NotificationSettingsController* m_controller = nullptr;
    AppScaffold* m_scaffold = nullptr;
    PageStates* m_states = nullptr;
    Phase m_phase = Phase::loading;
};
