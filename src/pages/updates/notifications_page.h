#pragma once

#include "state/updates/notifications_controller.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class PageStates;
class ScreenFrame;
class QVBoxLayout;
class TopBarIconButton;

// "Notifications": the inbox of what the assistant flagged, filtered by type groups; a tap marks
// a notification read and goes where it points; the overflow menu offers "Mark all as read".
class NotificationsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Required; the page takes it over.
        std::unique_ptr<NotificationsController> controller;
    };

    explicit NotificationsPage(Environment environment, QWidget* parent = nullptr);
    ~NotificationsPage() override;

    [[nodiscard]] NotificationsController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }

    void openTypeMenu();
    void openOverflowMenu();

private:
    void sync();
    // The top bar's button of the action named `name`, while the bar shows it.
    [[nodiscard]] TopBarIconButton* actionButton(const QString& name) const;
    [[nodiscard]] QWidget* buildList();

    std::unique_ptr<NotificationsController> m_controller;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
};
