#pragma once

#include "state/home/team_switching_controller.h"

#include <QWidget>

#include <memory>

class PageStates;

// "/switching": the full-window page of a workspace switch. While the switch runs, a progress
// circle and "Switching to <target>..."; after a failure the error with "Try again" and
// "Stay on …". The switch starts when the page is made.
class TeamSwitchingPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Built by the route builder; the page owns it.
        std::unique_ptr<TeamSwitchingController> controller;
    };

    explicit TeamSwitchingPage(Environment environment, QWidget* parent = nullptr);
    ~TeamSwitchingPage() override;

    [[nodiscard]] TeamSwitchingController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }

private:
    void refresh();
    [[nodiscard]] QWidget* buildSwitching() const;
    [[nodiscard]] QWidget* buildFailed();

    std::unique_ptr<TeamSwitchingController> m_controller;
    PageStates* m_states = nullptr;
};
