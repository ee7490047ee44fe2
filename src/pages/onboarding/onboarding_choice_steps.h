#pragma once

#include "models/onboarding_walker_records.h"
#include "models/research_step_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class OperatesLocationRow;

// The onboarding steps that read their choices from the walker's current step, let the user
// keep, drop or type them, and commit them through the walker's step commit: no Back, the
// options menu shown, and the walker again after a commit. A page that finds the walker on
// another step goes back to it without committing.
class OnboardingChoiceStepPage : public OnboardingPlanStepPage {
public:
    using Params = OnboardingPlanStepPage::Params;
    enum class View { loading, loadFailed, empty, ready };

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }

protected:
    OnboardingChoiceStepPage(Params params, QWidget* parent);

    // Reads the walker state; the current step's config when it is this page's module (an
    // empty object without a current step). None when the page went away, the walker is on
    // another step (the page then returns to it) or the read failed (m_loadError is set).
    QCoro::Task<std::optional<nlohmann::ordered_json>> readConfig(QString moduleId);
    // Commits `outputs` under moduleId/substepId; true when it landed and the page still shows
    // (it then returns to the walker at once).
    QCoro::Task<std::optional<bool>> commit(nlohmann::ordered_json outputs, QString moduleId,
                                            QString substepId);
    // The same with `busy` set meanwhile: when the commit failed and the page still shows, `busy`
    // is cleared and `failure` shown, so that the user can try again.
    QCoro::Task<void> commitOrWarn(nlohmann::ordered_json outputs, QString moduleId, QString substepId,
                                   QString failure, bool* busy);
    void goToWalker();
    virtual void render() = 0;
    // The centred error view: heading, the failure's text (3 lines at most) and "Retry".
    [[nodiscard]] QWidget* errorView(const QString& heading, std::function<void()> retry);
};

// "/onboarding/competitors": the competitors the service proposes, all kept at first; Continue
// commits the kept and the dropped ids, "Skip for now" (and the empty view's Continue) commits
// {"skipped": true}.
class OnboardingCompetitorsPage final : public OnboardingChoiceStepPage {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = "Keep an eye on your competitors";
    static constexpr auto kCommitFailed = "Couldn't save your picks. Try again.";
    static constexpr auto kSkipFailed = "Couldn't skip. Try again.";

    explicit OnboardingCompetitorsPage(Params params, QWidget* parent = nullptr);

    [[nodiscard]] View view() const;
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QList<CompetitorProposalEntry>& proposals() const { return m_proposals; }
    [[nodiscard]] const QStringList& selectedIds() const { return m_selectedIds; }
    [[nodiscard]] bool isCommitting() const { return m_committing; }

    void bootstrap();
    void toggleProposal(const QString& id);
    void onContinue();
    void onSkip();

private:
    void render() override;
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runCommit(nlohmann::ordered_json outputs, QString failure);

    QString m_title = QString::fromUtf8(kDefaultTitle);
    QList<CompetitorProposalEntry> m_proposals;
    QStringList m_selectedIds;
    bool m_committing = false;
};

// "/onboarding/achievement-proposal": the outcomes the service proposes, all ticked under "Do
// it all for me"; Continue commits the ticked types (in tick order, each once); no proposals
// skip the step by themselves.
class OnboardingAchievementPage final : public OnboardingChoiceStepPage {
    Q_OBJECT
public:
    static constexpr auto kSubmitFailed = "Couldn't save your picks. Try again in a moment.";

    explicit OnboardingAchievementPage(Params params, QWidget* parent = nullptr);

    [[nodiscard]] View view() const;
    [[nodiscard]] const QList<AchievementProposalEntry>& proposals() const { return m_proposals; }
    [[nodiscard]] const QList<int>& picked() const { return m_picked; }
    [[nodiscard]] bool allPicked() const { return m_allPicked; }
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    [[nodiscard]] bool hasSubmitError() const { return m_submitError; }
    [[nodiscard]] bool canContinue() const;
    // The ticked types in tick order, without empty or repeated ones.
    [[nodiscard]] QStringList pickedTypes() const;

    void bootstrap();
    void toggleProposal(int position, bool value);
    void toggleAll(bool value);
    void onContinue();
    void skip();

private:
    void render() override;
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runSubmit(std::optional<QStringList> types);

    QList<AchievementProposalEntry> m_proposals;
    // Positions in the order they were ticked.
    QList<int> m_picked;
    bool m_allPicked = true;
    bool m_submitting = false;
    bool m_submitError = false;
};

// "/onboarding/footprint": where the business operates: named locations, one of which may be
// the head office, or the confirmation of a single location. Continue commits the named rows;
// the single location and "I run from a single location" commit {"skipped": true}.
class OnboardingFootprintPage final : public OnboardingChoiceStepPage {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = "Where do you operate?";
    static constexpr auto kListSaveFailed = "Couldn't save your locations. Please try again.";
    static constexpr auto kSingleSaveFailed = "Couldn't save this. Please try again.";

    explicit OnboardingFootprintPage(Params params, QWidget* parent = nullptr);
    ~OnboardingFootprintPage() override;

    enum class Mode { loading, loadFailed, singleLocation, rows };
    [[nodiscard]] Mode mode() const;
    [[nodiscard]] const std::vector<std::unique_ptr<OperatesLocationRow>>& rows() const
    {
        return m_rows;
    }
    [[nodiscard]] qint64 maxLocations() const { return m_maxLocations; }
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    [[nodiscard]] bool canContinue() const;
    // One object per named row, in order: the trimmed "name", and "isHq": true on the head office.
    [[nodiscard]] nlohmann::ordered_json buildLocations() const;

    void bootstrap();
    void addRow();
    void removeRow(int index);
    void toggleHq(int index);
    void showRows();
    void onContinue();
    void onSkip();

private:
    void render() override;
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runSubmit(nlohmann::ordered_json outputs);
    void refreshContinue();

    std::vector<std::unique_ptr<OperatesLocationRow>> m_rows;
    qint64 m_maxLocations = 8;
    QString m_title = QString::fromUtf8(kDefaultTitle);
    QString m_description;
    bool m_singleLocation = false;
    bool m_submitting = false;
    bool m_saveError = false;
    QPointer<QWidget> m_continue;
};
