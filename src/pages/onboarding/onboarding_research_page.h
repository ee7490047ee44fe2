#pragma once

#include "models/pampering_hook.h"
#include "models/research_step_records.h"
#include "models/walker_state.h"
#include "state/onboarding/research_controller.h"
#include "widgets/onboarding/research_identity_cards.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <any>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DioClient;
class OnboardingChromeShell;
class OnboardingProgressStrip;
class OnboardingScheduler;
class OnboardingWalkerApi;
class QScrollArea;
class QVBoxLayout;
class TextController;
class ThemeProvider;
class VoiceDictationController;

// The research step: the pieces the service researches about the user for their profession,
// generated in the background and polled until ready, each confirmed, corrected, skipped or
// answered in the interview; the chapters "Where you operate" and "Who you compete with"; and
// Continue, which commits every open piece, then the operates chapter, then the competitors
// chapter, and hands back to the walker.
//
// While an identity hint stands, nothing is generated until the user confirms who they are.
// The poll runs every 4 s while pieces are generating, one pass at a time and one piece after
// another within a pass; a piece still generating 5 minutes after its first 202 becomes an
// error piece. Time limits read Clock; the timers run through the scheduler, so tests step
// them. Every answer that arrives after the page closed is dropped; closing the page cancels
// its timers and removes its prompt.
class OnboardingResearchPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{4000};
    static constexpr qint64 kGenerationLimitMicros = 300'000'000;
    static constexpr std::chrono::milliseconds kRetryStep{500};
    static constexpr int kRetryLimit = 2;
    static constexpr std::chrono::milliseconds kHookShown{3200};
    static constexpr std::chrono::milliseconds kHookFade{320};
    static constexpr int kHookLimit = 6;
    static constexpr double kHookMinimum = 0.6;
    static constexpr std::chrono::milliseconds kAutoSkipGather{900};
    static constexpr auto kTooLong = "This one is taking much longer than it should.";
    static constexpr auto kCommitFailed = "I couldn't save your research. Please try again.";

    struct Params {
        // Replaces the current route; the extra is a QVariantMap for the interview.
        std::function<void(const QString& route, std::any extra)> navigate;
        ThemeProvider* theme = nullptr;
        // Null: the onboarding client (the demonstration's while one runs, else the shared one).
        DioClient* client = nullptr;
        // The step's opening read and chapter commits; the page takes it over. Null: one over
        // `client`.
        std::unique_ptr<ResearchController> controller = {};
        // Null: the system timers.
        OnboardingScheduler* scheduler = nullptr;
        // The persona role picked earlier in onboarding, if any.
        std::optional<QString> roleId;
        // Saves one operated subject; empty: through a scope service on the shared client.
        OperatesCandidatesCard::AddOperates addOperates;
        // The user's name for the strip's greeting; empty for none.
        QString userName;
    };

    enum class View { loading, initError, identityGate, content };

    explicit OnboardingResearchPage(Params params, QWidget* parent = nullptr);
    ~OnboardingResearchPage() override;

    [[nodiscard]] View view() const;
    [[nodiscard]] OnboardingChromeShell* shell() const { return m_shell; }
    [[nodiscard]] const QList<ResearchSubstepEntry>& substeps() const { return m_substeps; }
    [[nodiscard]] std::optional<ResearchSectionState> section(const QString& id) const;
    [[nodiscard]] TextController* controllerOf(const QString& id) const;
    [[nodiscard]] TextController* freeText() const { return m_freeText; }
    [[nodiscard]] bool isGenerating(const QString& id) const
    {
        return m_generatingIds.contains(id);
    }
    [[nodiscard]] bool isPolling() const { return m_pollHandle != 0; }
    // A poll pass has been sent and its answers are not all in yet.
    [[nodiscard]] bool isPollPassOut() const { return m_pollInFlight; }
    [[nodiscard]] bool isSkipped(const QString& id) const { return m_skippedIds.contains(id); }
    [[nodiscard]] bool isConfirmed(const QString& id) const { return m_confirmedIds.contains(id); }
    [[nodiscard]] bool isLocked(const QString& id) const { return m_lockedIds.contains(id); }
    [[nodiscard]] bool retryOffered(const QString& id) const;
    [[nodiscard]] bool canGoBack() const { return m_canGoBack; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] QString continueLabel() const;
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }
    [[nodiscard]] const QList<CompetitorOutcomeEntry>& competitorOutcomes() const
    {
        return m_competitorOutcomes;
    }
    [[nodiscard]] const QStringList& selectedCompetitorIds() const
    {
        return m_selectedCompetitorIds;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<OperatesLocationRow>>& locationRows() const
    {
        return m_locationRows;
    }
    [[nodiscard]] bool singleLocationMode() const { return m_singleLocationMode; }
    [[nodiscard]] bool operatesApproved() const { return m_operatesApproved; }
    [[nodiscard]] bool competitorsApproved() const { return m_competitorsApproved; }
    [[nodiscard]] bool showsOperatesCandidates() const;
    // The hook on show (none while it fades or between hooks).
    [[nodiscard]] std::optional<QString> visibleHook() const;
    [[nodiscard]] int hooksShown() const { return m_hooksShown; }
    [[nodiscard]] qsizetype queuedHooks() const { return m_hookQueue.size(); }
    // The auto-skip prompt's text while it is shown, else empty.
    [[nodiscard]] QString autoSkipPrompt() const;
    // Runs the prompt's "Tell me".
    void tellMeFromPrompt();
    void closeAutoSkipPrompt();

    // The user's actions, as the page's controls run them.
    void bootstrap();
    void confirmPiece(const QString& id);
    void unconfirmPiece(const QString& id);
    void retryPiece(const QString& id);
    void skipPiece(const QString& id);
    void unskipPiece(const QString& id);
    void reopenLocked(const QString& id);
    void answerPiece(const QString& id);
    void proceedAfterIdentity();
    void goBack();
    void onContinue();
    void expandOperatesToList();
    void confirmOperatesSingleLocation();
    void addOperatesRow();
    void removeOperatesRow(int index);
    void toggleOperatesHq(int index);
    void approveOperatesChapter();
    void reopenOperatesChapter();
    void toggleCompetitor(const QString& id);
    void approveCompetitorsChapter();
    void reopenCompetitorsChapter();

    // The wording of a thrown failure of a piece's generation.
    [[nodiscard]] static QString describeLoadFailure(const std::exception_ptr& error);

Q_SIGNALS:
    // The last pending skip commit ended.
    void skipCommitsSettled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> loadSection(QString id, bool force);
    void startLoadingOpenPieces();
    void ensurePollTimer();
    void pollTick();
    QCoro::Task<void> pollGeneratingOnce();
    void stopPolling(const QString& id);
    void applyReadySection(const QString& id, const SubstepGenerateResult& result);
    void retrySection(const QString& id);
    QCoro::Task<void> commitSkip(QString id);
    QCoro::Task<void> runBack();
    QCoro::Task<void> runContinue();
    QCoro::Task<bool> commitOperatesChapter();
    QCoro::Task<bool> commitCompetitorsChapter();
    void enqueueHooks(const nlohmann::ordered_json& hooks);
    void maybeShowNextToast();
    void beginToastFadeOut();
    void queueAutoSkipPrompt(const ResearchSubstepEntry& piece);
    void showAutoSkipPrompt();
    void placePrompt();
    void cancelTimer(quint64& handle);

    [[nodiscard]] OnboardingScheduler& scheduler() const;
    [[nodiscard]] DioClient& client() const;
    [[nodiscard]] TextController* ensureController(const QString& id);
    [[nodiscard]] const ResearchSubstepEntry* pieceOf(const QString& id) const;
    [[nodiscard]] QList<const ResearchSubstepEntry*> committablePieces() const;
    [[nodiscard]] bool operatesReadyToContinue() const;
    [[nodiscard]] bool hasOperatesChapter() const;
    [[nodiscard]] bool hasCompetitorsChapter() const;
    void go(const QString& route, std::any extra = {});

    void render();
    [[nodiscard]] QWidget* buildBody();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildLockedRow(const ResearchSubstepEntry& piece);
    [[nodiscard]] QWidget* buildOperatesChapter();
    [[nodiscard]] QWidget* buildCompetitorsChapter();

    Params m_params;
    ResearchController* m_controller = nullptr;
    std::shared_ptr<const OnboardingWalkerApi> m_api;
    TextController* m_freeText = nullptr;
    VoiceDictationController* m_voice = nullptr;
    OnboardingChromeShell* m_shell = nullptr;
    OnboardingProgressStrip* m_progressStrip = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_prompt;

    bool m_canGoBack = true;
    bool m_goingBack = false;
    QList<ResearchSubstepEntry> m_substeps;
    QHash<QString, ResearchSectionState> m_sections;
    QHash<QString, TextController*> m_controllers;
    QSet<QString> m_generatingIds;
    QHash<QString, qint64> m_generationStartedAt;
    quint64 m_pollHandle = 0;
    bool m_pollInFlight = false;
    QHash<QString, int> m_retryCounts;
    QSet<QString> m_retryPendingIds;
    QSet<QString> m_confirmedIds;
    QSet<QString> m_skippedIds;
    QHash<QString, ResearchPieceStatus> m_pieceStatuses;
    QSet<QString> m_lockedIds;
    nlohmann::ordered_json m_config = nlohmann::ordered_json::object();
    std::optional<WalkerProgress> m_progress;
    std::optional<QString> m_loadError;
    bool m_identityGate = false;
    std::optional<IdentityHint> m_identityHint;
    std::optional<OperatesCandidates> m_operatesCandidates;
    bool m_operatesCandidatesHandled = false;
    int m_pendingSkipCommits = 0;

    std::vector<std::unique_ptr<OperatesLocationRow>> m_locationRows;
    qint64 m_maxLocations = 8;
    QString m_operatesDescription;
    bool m_singleLocationMode = false;
    bool m_singleLocationConfirmed = false;
    bool m_operatesApproved = false;
    bool m_operatesError = false;
    QList<CompetitorProposalEntry> m_competitorProposals;
    QStringList m_selectedCompetitorIds;
    bool m_competitorsApproved = false;
    bool m_competitorsError = false;
    QList<CompetitorOutcomeEntry> m_competitorOutcomes;
    bool m_outcomeNoticesShown = false;
    bool m_saving = false;
    std::optional<int> m_savedCount;
    bool m_commitFailed = false;

    QList<PamperingHook> m_hookQueue;
    std::optional<PamperingHook> m_currentHook;
    bool m_hookVisible = false;
    int m_hooksShown = 0;
    QSet<QString> m_shownHookTexts;
    quint64 m_hookHandle = 0;
    QSet<QString> m_autoSkipPromptedIds;
    QList<ResearchSubstepEntry> m_autoSkipQueue;
    quint64 m_autoSkipHandle = 0;
    QList<ResearchSubstepEntry> m_promptPieces;
    QString m_promptText;
};
