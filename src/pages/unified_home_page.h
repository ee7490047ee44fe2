#pragma once

#include "models/session_context.h"
#include "pages/landing/leader/mobile_home_page.h"
#include "theme/ui/kit/phase_binding.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class HomeSessionLoad;
class PageStates;
class TeamContextViewModel;

// The narrow layout's home at "/unified-home". Stand-in: takes the session context cached in
// AuthService (or reads it once), restores the stored workspace when the session lists
// memberships and none is active, and then shows MobileHomePage inside a HomeContextBridge; a
// skeleton meanwhile, "Unable to load home" with "Retry" when the context cannot be read.
class UnifiedHomePage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // The cached session context, and its read when none is cached (the route builder's).
        std::function<std::optional<SessionContext>()> cachedSession;
        std::function<QCoro::Task<std::optional<SessionContext>>()> fetchSession;
        QPointer<TeamContextViewModel> team;
        // Handed to the home page (its team member is set from `team`).
        MobileHomePage::Environment home;
    };

    UnifiedHomePage(std::optional<QString> conversationId, std::optional<QString> from,
                    Environment environment, QWidget* parent = nullptr);
    ~UnifiedHomePage() override;

    [[nodiscard]] const std::optional<QString>& conversationId() const { return m_conversationId; }
    [[nodiscard]] const std::optional<QString>& from() const { return m_from; }
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }
    // The home page once shown, else null.
    [[nodiscard]] MobileHomePage* homePage() const { return m_home; }
    [[nodiscard]] QWidget* retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPhase();
    [[nodiscard]] QWidget* buildHome(const SessionContext& session);

    std::optional<QString> m_conversationId;
    std::optional<QString> m_from;
    Environment m_env;
    HomeSessionLoad* m_load = nullptr;
    std::optional<QString> m_loadError;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
    // The error phase's "Retry" while it shows.
    QPointer<QWidget> m_retry;
    QPointer<MobileHomePage> m_home;
};
