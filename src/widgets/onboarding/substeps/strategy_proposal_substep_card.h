#pragma once

#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class StrategistRenderer;
class StyledTextLabel;
class QVBoxLayout;

// One strategy the service proposes in a "strategy-proposal" beat.
struct OnboardingStrategyProposal {
    QString strategyId;
    QString goalId;
    QString name;
    QString narrative;
    std::optional<QString> overlapAdvisory;
    // (reason, strategyId) of each competing strategy; none when absent.
    std::optional<QList<std::pair<QString, QString>>> competitionWarnings;
    std::optional<QStringList> subjectNames;
    std::optional<QStringList> routineDescriptions;
    std::optional<qint64> aggregationWindowMinutes;

    // The object entries of "strategyProposals" (none when it is not a list), in order.
    [[nodiscard]] static QList<OnboardingStrategyProposal>
    listFrom(const nlohmann::ordered_json& config);
};

// The inline card of a "strategy-proposal" beat: the first proposal as a ratification card.
// "Lock it in" activates the strategy (one at a time; a failed or empty activation shows
// "Couldn't start this plan. Give it another try?") and commits {"acceptedStrategyIds": [id],
// "skipped": false}; "Tweak something" opens a strategy session in the chat on top of the
// walker; "Skip for now" (or "Continue" when nothing was proposed) commits
// {"acceptedStrategyIds": [], "skipped": true}.
class StrategyProposalSubstepCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kActivateFailed = "Couldn't start this plan. Give it another try?";
    static constexpr auto kChatFailed =
        "Couldn't open the chat. Try again or accept the draft as-is?";

    // push: opens a location on top of the walker; empty for the app's navigation.
    StrategyProposalSubstepCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                                std::function<void(const QString&)> push = {},
                                QWidget* parent = nullptr);

    [[nodiscard]] const QList<OnboardingStrategyProposal>& proposals() const { return m_proposals; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] bool isLockingIn() const { return m_lockingIn; }
    [[nodiscard]] bool isOpeningChat() const { return m_openingChat; }
    [[nodiscard]] StrategistRenderer* renderer() const { return m_renderer; }

    void lockIn();
    void tweak();
    void skip();

    // The context of the tweak session: "goalId" when not empty, then "existingStrategyId".
    [[nodiscard]] static nlohmann::ordered_json
    tweakContext(const OnboardingStrategyProposal& proposal);

private:
    QCoro::Task<void> runLockIn(QString strategyId);
    QCoro::Task<void> runTweak(OnboardingStrategyProposal proposal);
    void refresh();

    SubstepCommit m_onCommit;
    std::function<void(const QString&)> m_push;
    QList<OnboardingStrategyProposal> m_proposals;
    std::optional<QString> m_error;
    bool m_lockingIn = false;
    bool m_openingChat = false;

    StrategistRenderer* m_renderer = nullptr;
    QWidget* m_errorCard = nullptr;
    StyledTextLabel* m_errorLine = nullptr;
};
