#pragma once

#include "models/onboarding_connection_plan_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

class OnboardingConnectionPlanApi;
class QWidget;

// The onboarding step "connection-plan": which outside services the assistant needs for the
// user's goals. The user connects them in the browser or on their setup pages, picks one
// billing service, asks the service's staff for the ones only they can set up, and continues;
// continuing with rows left unconnected is the skip. The plan reloads when the app comes back
// to the foreground (the user may have connected something elsewhere) and after every connect.
class OnboardingConnectionPlanPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = "Couldn't connect. Try again.";
    static constexpr auto kAckFailed = "Something went wrong. You can try again or come back later.";

    using Params = OnboardingPlanStepPage::Params;

    enum class View { loading, noGoals, loadFailed, confirmed, content };

    explicit OnboardingConnectionPlanPage(Params params, QWidget* parent = nullptr);
    ~OnboardingConnectionPlanPage() override;

    [[nodiscard]] View view() const;
    [[nodiscard]] const std::optional<ConnectionPlanResponse>& plan() const { return m_plan; }
    [[nodiscard]] const QHash<QString, QString>& goalNames() const { return m_goalNames; }
    [[nodiscard]] const std::optional<QString>& connectingProvider() const
    {
        return m_connectingProvider;
    }
    [[nodiscard]] const std::optional<QString>& billingChoice() const { return m_billingChoice; }
    [[nodiscard]] const QSet<QString>& requestedCategories() const { return m_requested; }
    [[nodiscard]] bool isSaving() const { return m_saving; }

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
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runConnect(ConnectionPlanRow row, bool billing);
    QCoro::Task<void> runSetupPage(ConnectionPlanRow row);
    QCoro::Task<void> runAssisted(QString category);
    QCoro::Task<void> runContinue();
    void render();
    [[nodiscard]] QWidget* buildShimmer() const;
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildSection(const QString& title, const QList<ConnectionPlanRow>& rows,
                                        bool optional);
    [[nodiscard]] QWidget* buildConnectedStrip() const;
    [[nodiscard]] QWidget* buildNothingNeeded() const;

    std::shared_ptr<const OnboardingConnectionPlanApi> m_api;
    std::optional<ConnectionPlanResponse> m_plan;
    QHash<QString, QString> m_goalNames;
    // The newest plan read; answers of older ones are dropped.
    quint64 m_readSerial = 0;
    bool m_noGoals = false;
    std::optional<QString> m_connectingProvider;
    QSet<QString> m_requested;
    std::optional<QString> m_billingChoice;
    bool m_saving = false;
    bool m_confirmed = false;
    bool m_setupOpen = false;
};
