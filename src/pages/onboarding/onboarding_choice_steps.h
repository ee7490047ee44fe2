#pragma once

#include "models/onboarding_walker_records.h"
#include "models/research_step_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/choice_step_controllers.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

// The onboarding steps that read their choices from the walker's current step, let the user
// keep, drop or type them, and commit them through the walker's step commit: no Back, the
// options menu shown, and the walker again after a commit. A page that finds the walker on
// another step goes back to it without committing. The state lives in the controller.
class OnboardingChoiceStepPage : public OnboardingPlanStepPage {
public:
    enum class View { loading, loadFailed, empty, ready };

    [[nodiscard]] bool isLoading() const { return m_choice->isLoading(); }
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_choice->loadError(); }

protected:
    // Takes `step` over (required); the page draws itself whenever it changes.
    OnboardingChoiceStepPage(Params params, ChoiceStepController* step, QWidget* parent);

    virtual void render() = 0;
    // Connects the controller's changes to render(); call once the page can draw.
    void followStep();
    // The centred error view: heading, the failure's text (3 lines at most) and "Retry".
    [[nodiscard]] QWidget* errorView(const QString& heading, std::function<void()> retry);

private:
    ChoiceStepController* m_choice = nullptr;
};

// "/onboarding/competitors": the competitors the service proposes, all kept at first; Continue
// commits the kept and the dropped ids, "Skip for now" (and the empty view's Continue) commits
// {"skipped": true}.
class OnboardingCompetitorsPage final : public OnboardingChoiceStepPage {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = CompetitorsController::kDefaultTitle;
    static constexpr auto kCommitFailed = CompetitorsController::kCommitFailed;
    static constexpr auto kSkipFailed = CompetitorsController::kSkipFailed;

    using Params = OnboardingPlanStepParams<CompetitorsController>;

    explicit OnboardingCompetitorsPage(Params params, QWidget* parent = nullptr);

    [[nodiscard]] CompetitorsController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const QString& title() const { return m_controller->title(); }
    [[nodiscard]] const QList<CompetitorProposalEntry>& proposals() const
    {
        return m_controller->proposals();
    }
    [[nodiscard]] const QStringList& selectedIds() const { return m_controller->selectedIds(); }
    [[nodiscard]] bool isCommitting() const { return m_controller->isCommitting(); }

    void bootstrap();
    void toggleProposal(const QString& id);
    void onContinue();
    void onSkip();

private:
    void render() override;

    CompetitorsController* m_controller = nullptr;
};

// "/onboarding/achievement-proposal": the outcomes the service proposes, all ticked under "Do
// it all for me"; Continue commits the ticked types (in tick order, each once); no proposals
// skip the step by themselves.
class OnboardingAchievementPage final : public OnboardingChoiceStepPage {
    Q_OBJECT
public:
    static constexpr auto kSubmitFailed = "Couldn't save your picks. Try again in a moment.";

    using Params = OnboardingPlanStepParams<AchievementController>;

    explicit OnboardingAchievementPage(Params params, QWidget* parent = nullptr);

    [[nodiscard]] AchievementController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const QList<AchievementProposalEntry>& proposals() const
    {
        return m_controller->proposals();
    }
    [[nodiscard]] const QList<int>& picked() const { return m_controller->picked(); }
    [[nodiscard]] bool allPicked() const { return m_controller->allPicked(); }
    [[nodiscard]] bool isSubmitting() const { return m_controller->isCommitting(); }
    [[nodiscard]] bool hasSubmitError() const { return m_controller->hasSubmitError(); }
    [[nodiscard]] bool canContinue() const { return m_controller->canContinue(); }
    // The ticked types in tick order, without empty or repeated ones.
    [[nodiscard]] QStringList pickedTypes() const { return m_controller->pickedTypes(); }

    void bootstrap();
    void toggleProposal(int position, bool value);
    void toggleAll(bool value);
    void onContinue();
    void skip();

private:
    void render() override;

    AchievementController* m_controller = nullptr;
};

// "/onboarding/footprint": where the business operates: named locations, one of which may be
// the head office, or the confirmation of a single location. Continue commits the named rows;
// the single location and "I run from a single location" commit {"skipped": true}.
class OnboardingFootprintPage final : public OnboardingChoiceStepPage {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = FootprintController::kDefaultTitle;
    static constexpr auto kListSaveFailed = "Couldn't save your locations. Please try again.";
    static constexpr auto kSingleSaveFailed = "Couldn't save this. Please try again.";

    using Params = OnboardingPlanStepParams<FootprintController>;

    explicit OnboardingFootprintPage(Params params, QWidget* parent = nullptr);
    ~OnboardingFootprintPage() override;

    enum class Mode { loading, loadFailed, singleLocation, rows };
    [[nodiscard]] FootprintController* controller() const { return m_controller; }
    [[nodiscard]] Mode mode() const;
    [[nodiscard]] const std::vector<std::unique_ptr<OperatesLocationRow>>& rows() const
    {
        return m_controller->rows();
    }
    [[nodiscard]] qint64 maxLocations() const { return m_controller->maxLocations(); }
    [[nodiscard]] const QString& title() const { return m_controller->title(); }
    [[nodiscard]] bool isSubmitting() const { return m_controller->isCommitting(); }
    [[nodiscard]] bool canContinue() const { return m_controller->canContinue(); }
    // One object per named row, in order: the trimmed "name", and "isHq": true on the head office.
    [[nodiscard]] nlohmann::ordered_json buildLocations() const
    {
        return m_controller->buildLocations();
    }

    void bootstrap();
    void addRow();
    void removeRow(int index);
    void toggleHq(int index);
    void showRows();
    void onContinue();
    void onSkip();

private:
    void render() override;
    void refreshContinue();

    FootprintController* m_controller = nullptr;
    QPointer<QWidget> m_continue;
};
