#pragma once

#include "models/onboarding_walker_records.h"
#include "models/research_step_records.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

// What the controllers of the onboarding steps that read their choices from the walker's current
// step share: the read of that step's configuration and the commit through the walker's step
// commit, after which the step leaves for the walker at once. A step that finds the walker on
// another step leaves for it without committing. UI thread only; lifetime as
// OnboardingStepController.
class ChoiceStepController : public OnboardingStepController {
    Q_OBJECT
public:
    // From a commit's start until the page leaves (it stays set once the commit landed).
    [[nodiscard]] bool isCommitting() const { return m_commit.isPending() || m_landed; }

protected:
    using OnboardingStepController::OnboardingStepController;

    // The answer of readConfig(): dropped (touch nothing), or the configuration when there is
    // one to show.
    struct ConfigRead {
        bool dropped = false;
        std::optional<nlohmann::ordered_json> config;
    };
    // Reads the walker state: the current step's config when it is `moduleId` (an empty object
    // without a current step). No config when the walker is on another step (the step then
    // leaves for it, one turn later) or the read failed (the load error is set and the loading
    // ends).
    QCoro::Task<ConfigRead> readConfig(QString moduleId);
    // Commits `outputs` under moduleId/substepId: true when it landed (the step then leaves for
    // the walker at once), false when it failed, none when dropped.
    QCoro::Task<std::optional<bool>> commit(nlohmann::ordered_json outputs, QString moduleId,
                                            QString substepId);
    void goToWalker();

    PendingRequest m_read;
    PendingRequest m_commit;

private:
    bool m_landed = false;
};

// "/onboarding/competitors": the competitors the service proposes, all kept at first; Continue
// commits the kept and the dropped ids, "Skip for now" (and the empty view's Continue) commits
// {"skipped": true}.
class CompetitorsController final : public ChoiceStepController {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = "Keep an eye on your competitors";
    static constexpr auto kCommitFailed = "Couldn't save your picks. Try again.";
    static constexpr auto kSkipFailed = "Couldn't skip. Try again.";

    explicit CompetitorsController(Inputs inputs, QObject* parent = nullptr);

    void bootstrap();
    // Keeps or drops a proposal; it announces nothing.
    void toggleProposal(const QString& id);
    void onContinue();
    void onSkip();

    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QList<CompetitorProposalEntry>& proposals() const { return m_proposals; }
    [[nodiscard]] const QStringList& selectedIds() const { return m_selectedIds; }

Q_SIGNALS:
    // A commit failed; `message` is for the user.
    void commitFailed(const QString& message);

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runCommit(nlohmann::ordered_json outputs, QString failure);

    QString m_title = QString::fromUtf8(kDefaultTitle);
    QList<CompetitorProposalEntry> m_proposals;
    QStringList m_selectedIds;
};

// "/onboarding/achievement-proposal": the outcomes the service proposes, all ticked under "Do
// it all for me"; Continue commits the ticked types (in tick order, each once); no proposals
// skip the step by themselves.
class AchievementController final : public ChoiceStepController {
    Q_OBJECT
public:
    explicit AchievementController(Inputs inputs, QObject* parent = nullptr);

    void bootstrap();
    // The edits announce nothing.
    void toggleProposal(int position, bool value);
    void toggleAll(bool value);
    void onContinue();
    void skip();

    [[nodiscard]] const QList<AchievementProposalEntry>& proposals() const { return m_proposals; }
    [[nodiscard]] const QList<int>& picked() const { return m_picked; }
    [[nodiscard]] bool allPicked() const { return m_allPicked; }
    [[nodiscard]] bool hasSubmitError() const { return m_submitError; }
    [[nodiscard]] bool canContinue() const;
    // The ticked types in tick order, without empty or repeated ones.
    [[nodiscard]] QStringList pickedTypes() const;

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runSubmit(std::optional<QStringList> types);

    QList<AchievementProposalEntry> m_proposals;
    // Positions in the order they were ticked.
    QList<int> m_picked;
    bool m_allPicked = true;
    bool m_submitError = false;
};

// "/onboarding/footprint": where the business operates: named locations, one of which may be
// the head office, or the confirmation of a single location. Continue commits the named rows;
// the single location and "I run from a single location" commit {"skipped": true}.
class FootprintController final : public ChoiceStepController {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = "Where do you operate?";

    explicit FootprintController(Inputs inputs, QObject* parent = nullptr);
    ~FootprintController() override;

    void bootstrap();
    // The edits answer whether anything changed; they announce nothing.
    bool addRow();
    bool removeRow(int index);
    bool toggleHq(int index);
    void showRows();
    void onContinue();
    void onSkip();

    [[nodiscard]] const std::vector<std::unique_ptr<OperatesLocationRow>>& rows() const
    {
        return m_rows;
    }
    [[nodiscard]] qint64 maxLocations() const { return m_maxLocations; }
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QString& description() const { return m_description; }
    [[nodiscard]] bool isSingleLocation() const { return m_singleLocation; }
    [[nodiscard]] bool hasSaveError() const { return m_saveError; }
    [[nodiscard]] bool canContinue() const;
    // One object per named row, in order: the trimmed "name", and "isHq": true on the head office.
    [[nodiscard]] nlohmann::ordered_json buildLocations() const;

Q_SIGNALS:
    // The rows are about to be replaced: the page lets go of the controls that read them.
    void rowsReplacing();

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runSubmit(nlohmann::ordered_json outputs);

    std::vector<std::unique_ptr<OperatesLocationRow>> m_rows;
    qint64 m_maxLocations = 8;
    QString m_title = QString::fromUtf8(kDefaultTitle);
    QString m_description;
    bool m_singleLocation = false;
    bool m_saveError = false;
};
