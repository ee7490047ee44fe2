#pragma once

#include "models/onboarding_connection_plan_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/connection_plan_controller.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <optional>

class QWidget;

// The onboarding step "connection-plan": which outside services the assistant needs for the
// user's goals. The user connects them in the browser or on their setup pages, picks one
// billing service, asks the service's staff for the ones only they can set up, and continues;
// continuing with rows left unconnected is the skip. The plan reloads when the app comes back
// to the foreground (the user may have connected something elsewhere) and after every connect.
// The state lives in the controller.
class OnboardingConnectionPlanPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = ConnectionPlanController::kConnectFailed;
    static constexpr auto kAckFailed = ConnectionPlanController::kAckFailed;

    using Params = OnboardingPlanStepParams<ConnectionPlanController>;

    enum class View { loading, noGoals, loadFailed, confirmed, content };

    explicit OnboardingConnectionPlanPage(Params params, QWidget* parent = nullptr);
    ~OnboardingConnectionPlanPage() override;

    [[nodiscard]] ConnectionPlanController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const std::optional<ConnectionPlanResponse>& plan() const
    {
        return m_controller->plan();
    }
    [[nodiscard]] const QHash<QString, QString>& goalNames() const
    {
        return m_controller->goalNames();
    }
    [[nodiscard]] const std::optional<QString>& connectingProvider() const
    {
        return m_controller->connectingProvider();
    }
    [[nodiscard]] const std::optional<QString>& billingChoice() const
    {
        return m_controller->billingChoice();
    }
    [[nodiscard]] const QSet<QString>& requestedCategories() const
    {
        return m_controller->requestedCategories();
    }
    [[nodiscard]] bool isSaving() const { return m_controller->isSaving(); }

    void bootstrap();
    // Reloads the plan alone; nothing while the first load runs.
    void refreshPlan();
    // Connect of a row: the browser sign-in, or the row's setup page.
    void handleConnect(const ConnectionPlanRow& row);
    // The billing chooser's answer: a provider key or "none".
    void chooseBilling(const QString& choice);
    void requestAssisted(const ConnectionPlanRow& row);
    void onContinue();

    // "You picked 1 goal. Here's what I need to work on them." and the plural form.
    [[nodiscard]] static QString headerLine(int goals);

private:
    QCoro::Task<void> runSetupPage(ConnectionPlanRow row);
    void render();
    [[nodiscard]] QWidget* buildShimmer() const;
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildSection(const QString& title, const QList<ConnectionPlanRow>& rows,
                                        bool optional);
    [[nodiscard]] QWidget* buildConnectedStrip() const;
    [[nodiscard]] QWidget* buildNothingNeeded() const;

    ConnectionPlanController* m_controller = nullptr;
    // A connector's setup page is open over this one.
    bool m_setupOpen = false;
};
