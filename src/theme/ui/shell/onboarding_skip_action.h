#pragma once

#include "theme/ui/elegant_popup_handle.h"
#include "theme/ui/top_bar_icon_button.h"

#include <QString>

#include <qcorotask.h>

// The onboarding top bar's options button ("Onboarding options"). Its menu offers "Skip for
// now" (leave for the home route; nothing is sent), "Don't show again" and "I finished this
// already" (both complete onboarding on the service with the reasons "user_skipped" and
// "user_already_done", then leave). Leaving ends a running onboarding demonstration first, so
// later onboarding calls reach the real service. While a completion runs the button is
// disabled; after a success it stays so (the route changes); a failure enables it again and
// shows "Could not update onboarding. Please try again.".
class OnboardingSkipAction final : public TopBarIconButton {
    Q_OBJECT
public:
    static constexpr double kMenuWidth = 240;

    explicit OnboardingSkipAction(QWidget* parent = nullptr);

    [[nodiscard]] bool isBusy() const { return m_busy; }
    ElegantPopupHandle showMenu();
    // What the menu's entries run.
    void skipForNow();
    QCoro::Task<void> completeAndLeave(QString reason);

private:
    void setBusy(bool busy);
    void leave();

    bool m_busy = false;
};
