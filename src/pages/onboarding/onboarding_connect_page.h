#pragma once

#include "models/onboarding_walker_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/connect_step_controllers.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <chrono>
#include <optional>

// How the connect steps show a provider: its label ("X", "LinkedIn", ...; an unknown key with
// its first character upper-cased, "Account" for an empty one).
namespace OnboardingConnectChrome {
[[nodiscard]] QString label(const QString& provider);
[[nodiscard]] QString fallbackName(const QString& provider);
// "grow-audience" -> "Grow audience": every "-" and "_" a space, the first character upper-cased.
[[nodiscard]] QString achievementLabel(const QString& type);
} // namespace OnboardingConnectChrome

// What the connect and conditional-connect steps share: the connection status, read again
// whenever the application returns to the foreground, one sign-in in the browser at a time, and
// the commit that hands back to the walker. The state lives in the controller.
class OnboardingConnectStepPage : public OnboardingPlanStepPage {
public:
    [[nodiscard]] bool isCommitting() const { return m_connectStep->isCommitting(); }
    [[nodiscard]] const std::optional<QString>& connectingProvider() const
    {
        return m_connectStep->connectingProvider();
    }

    // Starts the sign-in of `provider` unless one is running.
    void handleConnect(const QString& provider);
    // Reads the connection status again (not while loading).
    void refreshConnections();

protected:
    // Takes `step` over (required); the page draws itself whenever it changes.
    OnboardingConnectStepPage(Params params, ConnectStepController* step, QWidget* parent);

    virtual void render() = 0;

private:
    ConnectStepController* m_connectStep = nullptr;
};

// "/onboarding/connect": the accounts that suit the user's persona, connected one at a time in
// the browser; a connected LinkedIn asks which page the assistant reads. Continue needs every
// required account, one of each "atLeastOneOf" group and a confirmed LinkedIn page when one is
// asked for; it commits the connected providers. Skip commits an empty list as skipped. Back
// goes to the walker, or to the persona pick when the service has no earlier step. The
// connection status is read again whenever the application returns to the foreground.
class OnboardingConnectPage final : public OnboardingConnectStepPage {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = ConnectController::kConnectFailed;
    static constexpr auto kSaveFailed = ConnectController::kSaveFailed;
    static constexpr auto kBackFailed = ConnectController::kBackFailed;
    static constexpr auto kCompanySaveFailed = ConnectController::kCompanySaveFailed;
    static constexpr auto kReadingPosts = "Reading your recent posts now.";
    static constexpr std::chrono::milliseconds kJustConnectedFor =
        ConnectController::kJustConnectedFor;

    using Params = OnboardingPlanStepParams<ConnectController>;

    enum class View { loading, loadFailed, empty, ready };

    explicit OnboardingConnectPage(Params params, QWidget* parent = nullptr);
    ~OnboardingConnectPage() override;

    [[nodiscard]] ConnectController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const QList<PersonaConnectionEntry>& entries() const
    {
        return m_controller->entries();
    }
    [[nodiscard]] bool isConnected(const QString& provider) const
    {
        return m_controller->isConnected(provider);
    }
    [[nodiscard]] bool canContinue() const { return m_controller->canContinue(); }
    [[nodiscard]] QString continueHint() const { return m_controller->continueHint(); }
    [[nodiscard]] const std::optional<QString>& justConnected() const
    {
        return m_controller->justConnected();
    }
    [[nodiscard]] bool companyChoiceNeeded() const { return m_controller->companyChoiceNeeded(); }
    [[nodiscard]] bool companyConfirmed() const { return m_controller->companyConfirmed(); }
    [[nodiscard]] const std::optional<QString>& selectedSlug() const
    {
        return m_controller->selectedSlug();
    }
    [[nodiscard]] QString professionType() const { return m_controller->professionType(); }

    void bootstrap();
    void selectCompany(const QString& slug);
    void confirmCompany();
    void onContinue();
    void onSkip();
    void goBack();

private:
    void render() override;
    [[nodiscard]] QWidget* providerTile(const PersonaConnectionEntry& entry);
    [[nodiscard]] QWidget* companyPicker();

    static constexpr int kReadingFadeMs = 280;

    ConnectController* m_controller = nullptr;
    // The provider whose "reading your posts" line the last drawing showed.
    std::optional<QString> m_readingShownFor;
};

// "/onboarding/conditional-connect": the accounts the picked outcomes rely on that are not
// connected yet. Native gaps connect in the browser (a gap is covered when another gap of its
// "satisfyGroup" is connected); assisted gaps are requested from the service's staff. Continue
// needs every native gap satisfied. With no gaps the page commits once and returns to the
// walker; when that commit fails it shows the failure with Retry instead of going back.
class OnboardingConditionalConnectPage final : public OnboardingConnectStepPage {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = ConditionalConnectController::kConnectFailed;
    static constexpr auto kRequestFailed = ConditionalConnectController::kRequestFailed;
    static constexpr auto kSaveFailed = ConditionalConnectController::kSaveFailed;
    static constexpr auto kEmptyCommitFailed = "We couldn't save this step yet.";

    using Params = OnboardingPlanStepParams<ConditionalConnectController>;
    enum class View { loading, loadFailed, emptyFailed, empty, ready };

    explicit OnboardingConditionalConnectPage(Params params, QWidget* parent = nullptr);
    ~OnboardingConditionalConnectPage() override;

    [[nodiscard]] ConditionalConnectController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const QList<ConditionalConnectionGap>& gaps() const
    {
        return m_controller->gaps();
    }
    [[nodiscard]] bool isConnected(const QString& provider) const
    {
        return m_controller->isConnected(provider);
    }
    [[nodiscard]] QSet<QString> satisfiedGroups() const { return m_controller->satisfiedGroups(); }
    [[nodiscard]] bool isCovered(const ConditionalConnectionGap& gap) const
    {
        return m_controller->isCovered(gap);
    }
    [[nodiscard]] bool allGapsSatisfied() const { return m_controller->allGapsSatisfied(); }
    [[nodiscard]] bool isRequested(const ConditionalConnectionGap& gap) const
    {
        return m_controller->isRequested(gap);
    }
    [[nodiscard]] QStringList selectedProviders() const
    {
        return m_controller->selectedProviders();
    }

    void bootstrap();
    // Asks whether to send the request, then sends it; nothing while one is sent.
    void requestAssisted(const QString& category);
    void onContinue();
    void onSkip();

private:
    QCoro::Task<void> runAssisted(QString category);
    void render() override;
    [[nodiscard]] QWidget* gapTile(const ConditionalConnectionGap& gap);
    [[nodiscard]] QWidget* assistedTile(const ConditionalConnectionGap& gap);

    ConditionalConnectController* m_controller = nullptr;
};
