#pragma once

#include "models/onboarding_connection_plan_records.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class OnboardingConnectionPlanApi;

// The state of the onboarding step "connection-plan": which outside services the assistant needs
// for the user's goals, the connect in the browser (one at a time), the billing choice, the
// requests for the service's staff and the acknowledgement that continues (continuing with rows
// left unconnected is the skip). The plan is read again after every connect and whenever the
// page asks (the app came back to the foreground); of overlapping reads only the newest counts.
// UI thread only; lifetime as OnboardingStepController.
class ConnectionPlanController final : public OnboardingStepController {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = "Couldn't connect. Try again.";
    static constexpr auto kAckFailed =
        "Something went wrong. You can try again or come back later.";

    explicit ConnectionPlanController(Inputs inputs, QObject* parent = nullptr);
    ~ConnectionPlanController() override;

    // The first load and "Try again": the plan and the goal names together.
    void bootstrap();
    // Reads the plan alone; nothing while the first load runs.
    void refreshPlan();
    // Reads the plan alone, whatever runs (after a setup page closed).
    void reloadPlan();
    // Connects a row's provider in the browser; nothing while a connect runs.
    void connectRow(const ConnectionPlanRow& row);
    // The billing chooser's answer: a provider key (connected now) or "none".
    void chooseBilling(const QString& choice);
    void requestAssisted(const ConnectionPlanRow& row);
    // Acknowledges the plan; nothing while it is sent, once confirmed or before the plan came.
    void onContinue();

    [[nodiscard]] bool hasNoGoals() const { return m_noGoals; }
    [[nodiscard]] bool isConfirmed() const { return m_confirmed; }
    [[nodiscard]] bool isSaving() const { return m_ack.isPending(); }
    [[nodiscard]] const std::optional<ConnectionPlanResponse>& plan() const { return m_plan; }
    [[nodiscard]] const QHash<QString, QString>& goalNames() const { return m_goalNames; }
    [[nodiscard]] const std::optional<QString>& connectingProvider() const
    {
        return m_connectingProvider;
    }
    [[nodiscard]] const std::optional<QString>& billingChoice() const { return m_billingChoice; }
    [[nodiscard]] const QSet<QString>& requestedCategories() const { return m_requested; }

Q_SIGNALS:
    // A message for the user (shown as a snack bar).
    void failed(const QString& message);

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runConnect(ConnectionPlanRow row, bool billing);
    QCoro::Task<void> runAssisted(QString category);
    QCoro::Task<void> runContinue();

    std::shared_ptr<const OnboardingConnectionPlanApi> m_api;
    PendingRequest m_read;
    PendingRequest m_ack;
    std::optional<ConnectionPlanResponse> m_plan;
    QHash<QString, QString> m_goalNames;
    bool m_noGoals = false;
    bool m_confirmed = false;
    std::optional<QString> m_connectingProvider;
    QSet<QString> m_requested;
    std::optional<QString> m_billingChoice;
};
