#include "pages/onboarding/onboarding_research_page.h"

#include "data/persona_role.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "services/net/dio_exception.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/knowledge/scope_service.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/ingestion_poll_controller.h"
#include "state/onboarding/onboarding_flavor_lines.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "state/voice_dictation_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/rebuilt_part.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/json_read.h"
#include "utils/settled.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/ingestion_progress_strip.h"
#include "widgets/onboarding/onboarding_flavor_strip.h"
#include "widgets/onboarding/onboarding_layout.h"
#include "widgets/onboarding/onboarding_progress_strip.h"
#include "widgets/onboarding/onboarding_skeleton.h"
#include "widgets/onboarding/research_step_widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantMap>

#include <qcorosignal.h>

#include <algorithm>
#include <variant>

using Json = nlohmann::ordered_json;

namespace {

const QString kResearchWalkerRoute = QStringLiteral("/onboarding/walker");

Json researchTextList(const QStringList& values)
{
    Json list = Json::array();
    for (const QString& value : values) {
        list.push_back(value.toStdString());
    }
    return list;
}

} // namespace

OnboardingResearchPage::OnboardingResearchPage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("OnboardingResearchPage"));
    if (!m_params.controller) {
        m_params.controller = std::make_unique<ResearchController>(
            ResearchController::Inputs{std::make_shared<const OnboardingWalkerApi>(client())});
    }
    m_controller = m_params.controller.release();
    m_controller->setParent(this);
    m_api = m_controller->api();
    m_freeText = new TextController(QString(), this);
    m_voice = new VoiceDictationController(m_freeText, this);
    connect(m_voice, &VoiceDictationController::changed, this, [this] { render(); });

    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_scroll = OnboardingLayout::scrollColumn(content, 1008, 24, 20);
    m_scroll->setAccessibleName(QStringLiteral("Your playbook"));
    OnboardingChromeShell::Params shell;
    shell.body = m_scroll;
    m_progressStrip = OnboardingPlanParts::readingStrip(m_api, m_params.userName);
    shell.progressStrip = m_progressStrip;
    shell.ingestionStrip = new IngestionProgressStrip(new IngestionPollController(m_api));
    shell.showBack = true;
    shell.onBack = [this] { goBack(); };
    shell.showSkip = true;
    shell.theme = m_params.theme;
    m_shell = new OnboardingChromeShell(std::move(shell));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);
    bootstrap();
}

OnboardingResearchPage::~OnboardingResearchPage()
{
    cancelTimer(m_hookHandle);
    cancelTimer(m_pollHandle);
    cancelTimer(m_autoSkipHandle);
    delete m_prompt.data();
}

OnboardingScheduler& OnboardingResearchPage::scheduler() const
{
    return m_params.scheduler ? *m_params.scheduler : OnboardingScheduler::system();
}

DioClient& OnboardingResearchPage::client() const
{
    return m_params.client ? *m_params.client : OnboardingHttpOverride::clientOrShared();
}

void OnboardingResearchPage::cancelTimer(quint64& handle)
{
    if (handle) {
        scheduler().cancel(handle);
        handle = 0;
    }
}

void OnboardingResearchPage::go(const QString& route, std::any extra)
{
    if (m_params.navigate) {
        const auto navigate = m_params.navigate;
        navigate(route, std::move(extra));
    }
}

OnboardingResearchPage::View OnboardingResearchPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_loadError && m_sections.isEmpty()) {
        return View::initError;
    }
    if (m_identityGate && m_identityHint) {
        return View::identityGate;
    }
    return View::content;
}

std::optional<ResearchSectionState> OnboardingResearchPage::section(const QString& id) const
{
    const auto it = m_sections.constFind(id);
    if (it == m_sections.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

TextController* OnboardingResearchPage::controllerOf(const QString& id) const
{
    return m_controllers.value(id, nullptr);
}

TextController* OnboardingResearchPage::ensureController(const QString& id)
{
    TextController*& controller = m_controllers[id];
    if (!controller) {
        controller = new TextController(QString(), this);
    }
    return controller;
}

const ResearchSubstepEntry* OnboardingResearchPage::pieceOf(const QString& id) const
{
    for (const ResearchSubstepEntry& piece : m_substeps) {
        if (piece.id == id) {
            return &piece;
        }
    }
    return nullptr;
}

bool OnboardingResearchPage::retryOffered(const QString& id) const
{
    return m_retryCounts.value(id, 0) < kRetryLimit && !m_retryPendingIds.contains(id);
}

bool OnboardingResearchPage::hasOperatesChapter() const
{
    return OperatesChapterConfig::exists(m_config);
}

bool OnboardingResearchPage::hasCompetitorsChapter() const
{
    return CompetitorsChapterConfig::exists(m_config);
}

bool OnboardingResearchPage::showsOperatesCandidates() const
{
    return m_operatesCandidates && !m_operatesCandidatesHandled && !hasOperatesChapter();
}

QString OnboardingResearchPage::describeLoadFailure(const std::exception_ptr& error)
{
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const DioException& failure) {
        switch (failure.type()) {
        case DioExceptionType::connectionTimeout:
        case DioExceptionType::sendTimeout:
        case DioExceptionType::receiveTimeout:
            return QStringLiteral("This took too long to come back.");
        case DioExceptionType::connectionError:
            return QStringLiteral("I couldn't reach the server.");
        default:
            break;
        }
        if (failure.type() == DioExceptionType::badResponse && failure.statusCode()) {
            return QStringLiteral("The server answered with an error (") +
                   QString::number(*failure.statusCode()) + u')' + u'.';
        }
    } catch (...) {
    }
    return QStringLiteral("Something went wrong on the way.");
}

// ---- opening ----------------------------------------------------------------------------

void OnboardingResearchPage::bootstrap()
{
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> OnboardingResearchPage::runBootstrap()
{
    m_loadError.reset();
    const PersonaRole* role = OnboardingFlavorLines::pickedRole(m_params.roleId);
    const QString profession = role ? QString(role->professionType) : QStringLiteral("OTHER");
    auto opening = m_controller->open(profession);
    render();
    auto outcome = co_await std::move(opening);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_loadError = AsyncErrors::describe(outcome.error());
        render();
        co_return;
    }
    ResearchController::Opening& opened = outcome.value();
    if (opened.leave) {
        go(kResearchWalkerRoute);
        co_return;
    }
    {
        QList<ResearchSubstepEntry> substeps = std::move(opened.substeps);
        const std::optional<WalkerState>& state = opened.state;
        std::optional<IdentityHint> hint = std::move(opened.hint);
        const Json config = std::move(opened.config);
        const OperatesChapterConfig operates = std::move(*opened.operates);
        QList<CompetitorProposalEntry> proposals = std::move(opened.proposals);
        QSet<QString> locked;
        QHash<QString, ResearchPieceStatus> statuses;
        for (const auto& [id, status] : state->researchStatuses) {
            statuses.insert(id, status);
            if (status.isTerminal()) {
                locked.insert(id);
            }
        }

        // Every reading passed: the new state in one change.
        for (TextController* controller : std::as_const(m_controllers)) {
            controller->deleteLater();
        }
        m_controllers.clear();
        m_sections.clear();
        for (const ResearchSubstepEntry& piece : substeps) {
            m_sections.insert(piece.id, ResearchSectionState::loading(ensureController(piece.id)));
        }
        m_substeps = std::move(substeps);
        m_progress = state->progress;
        m_progressStrip->setProgress(state->progress);
        m_identityHint = std::move(hint);
        m_identityGate = m_identityHint.has_value();
        m_pieceStatuses = std::move(statuses);
        m_lockedIds = std::move(locked);
        m_config = config;
        m_locationRows.clear();
        for (const OperatesChapterConfig::Location& location : operates.locations) {
            m_locationRows.push_back(
                std::make_unique<OperatesLocationRow>(location.name, location.isHq));
        }
        m_maxLocations = operates.maxLocations;
        m_operatesDescription = operates.description;
        m_singleLocationMode = operates.singleLocationMode;
        m_singleLocationConfirmed = false;
        m_operatesApproved = false;
        m_operatesError = false;
        m_selectedCompetitorIds.clear();
        for (const CompetitorProposalEntry& proposal : proposals) {
            if (!m_selectedCompetitorIds.contains(proposal.id)) {
                m_selectedCompetitorIds.append(proposal.id);
            }
        }
        m_competitorProposals = std::move(proposals);
        m_competitorsApproved = false;
        m_competitorsError = false;
        render();
        if (!m_identityGate) {
            startLoadingOpenPieces();
        }
    }
}

void OnboardingResearchPage::startLoadingOpenPieces()
{
    for (const ResearchSubstepEntry& piece : m_substeps) {
        if (!m_lockedIds.contains(piece.id)) {
            AsyncErrors::detach(loadSection(piece.id, false));
        }
    }
}

void OnboardingResearchPage::proceedAfterIdentity()
{
    if (!m_identityGate) {
        return;
    }
    m_identityGate = false;
    // The card that asked is still on the stack.
    QTimer::singleShot(0, this, [this] { render(); });
    startLoadingOpenPieces();
}

// ---- generation and polling -------------------------------------------------------------

QCoro::Task<void> OnboardingResearchPage::loadSection(QString id, bool force)
{
    QPointer<OnboardingResearchPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    auto asking = settle([api, force, id] { return api->generateSubstepAsync(force, id); });
    Settled<SubstepGenerateAsyncResult> settled = co_await std::move(asking);
    std::optional<SubstepGenerateAsyncResult> answer = std::move(settled.value);
    const std::exception_ptr failure = settled.failure;
    if (!self) {
        co_return;
    }
    if (failure) {
        stopPolling(id);
        m_sections.insert(
            id, ResearchSectionState::error(ensureController(id), describeLoadFailure(failure)));
        render();
        co_return;
    }
    if (std::holds_alternative<SubstepGenerateGenerating>(*answer)) {
        if (!m_generationStartedAt.contains(id)) {
            m_generationStartedAt.insert(id, Clock::nowMicros());
        }
        m_generatingIds.insert(id);
        ensurePollTimer();
        co_return;
    }
    stopPolling(id);
    if (const auto* failed = std::get_if<SubstepGenerateFailed>(&*answer)) {
        m_sections.insert(id, ResearchSectionState::error(ensureController(id), failed->message));
        render();
        co_return;
    }
    applyReadySection(id, std::get<SubstepGenerateResult>(*answer));
}

void OnboardingResearchPage::ensurePollTimer()
{
    if (m_pollHandle) {
        return;
    }
    m_pollHandle = scheduler().schedule(kPollInterval, this, [this] { pollTick(); });
}

void OnboardingResearchPage::pollTick()
{
    // Periodic: the next tick is planned before this one runs.
    m_pollHandle = scheduler().schedule(kPollInterval, this, [this] { pollTick(); });
    if (m_pollInFlight || m_generatingIds.isEmpty()) {
        return;
    }
    AsyncErrors::detach(pollGeneratingOnce());
}

QCoro::Task<void> OnboardingResearchPage::pollGeneratingOnce()
{
    QPointer<OnboardingResearchPage> self(this);
    m_pollInFlight = true;
    const QList<QString> ids(m_generatingIds.cbegin(), m_generatingIds.cend());
    QStringList ordered;
    for (const ResearchSubstepEntry& piece : m_substeps) {
        if (ids.contains(piece.id)) {
            ordered.append(piece.id);
        }
    }
    for (const QString& id : ids) {
        if (!ordered.contains(id)) {
            ordered.append(id);
        }
    }
    for (const QString& id : std::as_const(ordered)) {
        if (!pieceOf(id)) {
            stopPolling(id);
            continue;
        }
        const auto started = m_generationStartedAt.constFind(id);
        if (started == m_generationStartedAt.constEnd() ||
            Clock::nowMicros() - *started <= kGenerationLimitMicros) {
            co_await loadSection(id, false);
            if (!self) {
                co_return;
            }
            continue;
        }
        stopPolling(id);
        m_sections.insert(
            id, ResearchSectionState::error(ensureController(id), QString::fromUtf8(kTooLong)));
        render();
    }
    m_pollInFlight = false;
}

void OnboardingResearchPage::stopPolling(const QString& id)
{
    m_generatingIds.remove(id);
    m_generationStartedAt.remove(id);
    if (m_generatingIds.isEmpty()) {
        cancelTimer(m_pollHandle);
    }
}

void OnboardingResearchPage::applyReadySection(const QString& id,
                                               const SubstepGenerateResult& result)
{
    const QString text = ResearchFindings::fromResult(result);
    TextController* controller = ensureController(id);
    controller->setText(text);
    m_sections.insert(id, ResearchSectionState::ready(controller, text, result));
    if (!m_operatesCandidates && result.operatesCandidates &&
        !result.operatesCandidates->candidates().isEmpty()) {
        m_operatesCandidates = result.operatesCandidates;
    }
    if (result.autoSkipped) {
        m_skippedIds.insert(id);
    }
    render();
    enqueueHooks(result.pamperingHookList());
    if (result.autoSkipped && !m_autoSkipPromptedIds.contains(id)) {
        m_autoSkipPromptedIds.insert(id);
        if (const ResearchSubstepEntry* piece = pieceOf(id)) {
            queueAutoSkipPrompt(*piece);
        }
    }
}

// ---- piece actions ----------------------------------------------------------------------

void OnboardingResearchPage::confirmPiece(const QString& id)
{
    m_confirmedIds.insert(id);
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::unconfirmPiece(const QString& id)
{
    m_confirmedIds.remove(id);
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::retryPiece(const QString& id)
{
    const int used = m_retryCounts.value(id, 0);
    if (used >= kRetryLimit || m_retryPendingIds.contains(id)) {
        return;
    }
    m_retryCounts.insert(id, used + 1);
    m_retryPendingIds.insert(id);
    QTimer::singleShot(0, this, [this] { render(); });
    scheduler().schedule(kRetryStep * (used + 1), this, [this, id] {
        m_retryPendingIds.remove(id);
        retrySection(id);
    });
}

void OnboardingResearchPage::retrySection(const QString& id)
{
    m_sections.insert(id, ResearchSectionState::loading(ensureController(id)));
    m_confirmedIds.remove(id);
    render();
    AsyncErrors::detach(loadSection(id, true));
}

void OnboardingResearchPage::skipPiece(const QString& id)
{
    m_skippedIds.insert(id);
    m_confirmedIds.remove(id);
    QTimer::singleShot(0, this, [this] { render(); });
    AsyncErrors::detach(commitSkip(id));
}

QCoro::Task<void> OnboardingResearchPage::commitSkip(QString id)
{
    QPointer<OnboardingResearchPage> self(this);
    ++m_pendingSkipCommits;
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    try {
        Json outputs{{"pickedCandidates", Json::array()}};
        const QString module = QStringLiteral("research");
        const std::optional<QString> status = QStringLiteral("SKIPPED");
        QCoro::Task<Json> sending =
            api->commitSubstep(std::move(outputs), module, id, std::nullopt, status);
        co_await std::move(sending);
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    if (--m_pendingSkipCommits == 0) {
        Q_EMIT skipCommitsSettled();
    }
}

void OnboardingResearchPage::unskipPiece(const QString& id)
{
    m_skippedIds.remove(id);
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::reopenLocked(const QString& id)
{
    if (!m_lockedIds.contains(id)) {
        return;
    }
    const std::optional<QString> content = m_pieceStatuses.value(id).content;
    if (!content || content->trimmed().isEmpty()) {
        m_lockedIds.remove(id);
        m_sections.insert(id, ResearchSectionState::loading(ensureController(id)));
        QTimer::singleShot(0, this, [this] { render(); });
        AsyncErrors::detach(loadSection(id, false));
        return;
    }
    const QString text = ResearchFindings::asBulletLines(*content);
    SubstepGenerateResult result;
    for (const QString& finding : ResearchFindings::parseBullets(text)) {
        result.candidates.append({QString(), finding, 1.0});
    }
    result.source = QStringLiteral("preflight");
    TextController* controller = ensureController(id);
    controller->setText(text);
    m_lockedIds.remove(id);
    m_sections.insert(id, ResearchSectionState::ready(controller, text, std::move(result)));
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::answerPiece(const QString& id)
{
    QVariantMap extra;
    extra.insert(QStringLiteral("stepId"), QStringLiteral("research"));
    extra.insert(QStringLiteral("substepId"), id);
    extra.insert(QStringLiteral("returnTo"), QStringLiteral("/onboarding/research"));
    go(QStringLiteral("/onboarding/research/interview"), extra);
}

void OnboardingResearchPage::goBack()
{
    if (m_goingBack) {
        return;
    }
    AsyncErrors::detach(runBack());
}

QCoro::Task<void> OnboardingResearchPage::runBack()
{
    QPointer<OnboardingResearchPage> self(this);
    m_goingBack = true;
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    bool moved = false;
    try {
        moved = co_await api->goBack();
    } catch (...) {
        moved = false;
    }
    if (!self) {
        co_return;
    }
    if (moved) {
        go(kResearchWalkerRoute);
        co_return;
    }
    m_goingBack = false;
    m_canGoBack = false;
    if (QWidget* back = m_shell->topBar()->backButton()) {
        back->hide();
    }
    render();
}

// ---- chapters ---------------------------------------------------------------------------

void OnboardingResearchPage::expandOperatesToList()
{
    m_singleLocationMode = false;
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::confirmOperatesSingleLocation()
{
    m_singleLocationConfirmed = true;
    m_operatesApproved = true;
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::addOperatesRow()
{
    if (qint64(m_locationRows.size()) >= m_maxLocations) {
        return;
    }
    m_locationRows.push_back(std::make_unique<OperatesLocationRow>());
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::removeOperatesRow(int index)
{
    if (m_locationRows.size() <= 1 || index < 0 || index >= int(m_locationRows.size())) {
        return;
    }
    // The row's field may be the one that asked: release the row after this turn.
    std::shared_ptr<OperatesLocationRow> gone(m_locationRows.at(index).release());
    m_locationRows.erase(m_locationRows.begin() + index);
    QTimer::singleShot(0, this, [this, gone] { render(); });
}

void OnboardingResearchPage::toggleOperatesHq(int index)
{
    if (index < 0 || index >= int(m_locationRows.size())) {
        return;
    }
    const bool was = m_locationRows.at(index)->isHq();
    for (const auto& row : m_locationRows) {
        row->setHq(false);
    }
    m_locationRows.at(index)->setHq(!was);
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::approveOperatesChapter()
{
    m_operatesApproved = true;
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::reopenOperatesChapter()
{
    m_operatesApproved = false;
    m_singleLocationConfirmed = false;
    m_operatesError = false;
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::toggleCompetitor(const QString& id)
{
    if (!m_selectedCompetitorIds.removeOne(id)) {
        m_selectedCompetitorIds.append(id);
    }
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::approveCompetitorsChapter()
{
    m_competitorsApproved = true;
    QTimer::singleShot(0, this, [this] { render(); });
}

void OnboardingResearchPage::reopenCompetitorsChapter()
{
    m_competitorsApproved = false;
    m_competitorsError = false;
    QTimer::singleShot(0, this, [this] { render(); });
}

// ---- Continue ---------------------------------------------------------------------------

QList<const ResearchSubstepEntry*> OnboardingResearchPage::committablePieces() const
{
    QList<const ResearchSubstepEntry*> pieces;
    for (const ResearchSubstepEntry& piece : m_substeps) {
        if (!m_lockedIds.contains(piece.id)) {
            pieces.append(&piece);
        }
    }
    return pieces;
}

bool OnboardingResearchPage::operatesReadyToContinue() const
{
    if (!hasOperatesChapter()) {
        return true;
    }
    if (m_singleLocationMode) {
        return m_singleLocationConfirmed;
    }
    for (const auto& row : m_locationRows) {
        if (row->hasName()) {
            return true;
        }
    }
    return false;
}

QString OnboardingResearchPage::continueLabel() const
{
    if (!m_saving) {
        return QStringLiteral("Continue");
    }
    const qsizetype total = committablePieces().size() + (hasOperatesChapter() ? 1 : 0) +
                            (hasCompetitorsChapter() ? 1 : 0);
    return QStringLiteral("Saving ") + QString::number(m_savedCount.value_or(0)) +
           QStringLiteral(" of ") + QString::number(total) + QStringLiteral("…");
}

void OnboardingResearchPage::onContinue()
{
    if (m_saving) {
        return;
    }
    for (const ResearchSubstepEntry* piece : committablePieces()) {
        const auto status = m_sections.value(piece->id).status;
        if (status == ResearchSectionState::Status::loading) {
            return;
        }
    }
    if (!operatesReadyToContinue()) {
        return;
    }
    AsyncErrors::detach(runContinue());
}

QCoro::Task<void> OnboardingResearchPage::runContinue()
{
    QPointer<OnboardingResearchPage> self(this);
    m_saving = true;
    m_savedCount = 0;
    m_commitFailed = false;
    render();
    // A skip sent a moment ago must land before the pieces are committed again.
    while (m_pendingSkipCommits > 0) {
        co_await qCoro(this, &OnboardingResearchPage::skipCommitsSettled);
        if (!self) {
            co_return;
        }
    }
    const QString freeText = m_freeText->text().trimmed();
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    const QList<const ResearchSubstepEntry*> pieces = committablePieces();
    QStringList ids;
    for (const ResearchSubstepEntry* piece : pieces) {
        ids.append(piece->id);
    }
    for (int i = 0; i < ids.size(); ++i) {
        const QString id = ids.at(i);
        const bool skipped = m_skippedIds.contains(id);
        const ResearchSectionState state = m_sections.value(id);
        QStringList findings;
        if (!skipped && state.status == ResearchSectionState::Status::ready && state.controller) {
            findings = ResearchFindings::parseBullets(state.controller->text());
        }
        Json outputs{{"pickedCandidates", researchTextList(findings)}};
        if (i == 0 && !freeText.isEmpty()) {
            outputs["freeText"] = freeText.toStdString();
        }
        const QString module = QStringLiteral("research");
        std::optional<QString> status;
        if (skipped) {
            status = QStringLiteral("SKIPPED");
        }
        auto sending = settle([api, outputs = std::move(outputs), module, id, status]() mutable {
            return api->commitSubstep(std::move(outputs), module, id, std::nullopt, status);
        });
        const std::exception_ptr failure = (co_await std::move(sending)).failure;
        if (!self) {
            co_return;
        }
        if (failure) {
            m_saving = false;
            m_savedCount.reset();
            m_loadError = AsyncErrors::describe(failure);
            m_commitFailed = true;
            render();
            co_return;
        }
        m_savedCount = i + 1;
        render();
    }
    if (hasOperatesChapter()) {
        const bool done = co_await commitOperatesChapter();
        if (!self) {
            co_return;
        }
        if (!done) {
            m_saving = false;
            render();
            co_return;
        }
        m_savedCount = m_savedCount.value_or(0) + 1;
        render();
    }
    if (hasCompetitorsChapter()) {
        const bool done = co_await commitCompetitorsChapter();
        if (!self) {
            co_return;
        }
        if (!done) {
            m_saving = false;
            render();
            co_return;
        }
        m_savedCount = m_savedCount.value_or(0) + 1;
        render();
    }
    go(kResearchWalkerRoute);
}

QCoro::Task<bool> OnboardingResearchPage::commitOperatesChapter()
{
    m_operatesError = false;
    Json outputs = Json::object();
    if (m_singleLocationConfirmed) {
        outputs["skipped"] = true;
    } else {
        Json locations = Json::array();
        for (const auto& row : m_locationRows) {
            if (row->hasName()) {
                locations.push_back(row->toCommitJson());
            }
        }
        outputs["locations"] = std::move(locations);
    }
    auto sending = m_controller->commitOperates(std::move(outputs));
    render();
    auto outcome = co_await std::move(sending);
    if (outcome.dropped()) {
        co_return false;
    }
    const bool failed = outcome.failed();
    m_operatesError = failed;
    m_operatesApproved = !failed;
    render();
    co_return !failed;
}

QCoro::Task<bool> OnboardingResearchPage::commitCompetitorsChapter()
{
    m_competitorsError = false;
    Json outputs = Json::object();
    if (m_competitorProposals.isEmpty()) {
        outputs["skipped"] = true;
    } else {
        QStringList deselected;
        for (const CompetitorProposalEntry& proposal : std::as_const(m_competitorProposals)) {
            if (!m_selectedCompetitorIds.contains(proposal.id)) {
                deselected.append(proposal.id);
            }
        }
        outputs["confirmed"] = researchTextList(m_selectedCompetitorIds);
        outputs["deselected"] = researchTextList(deselected);
    }
    auto sending = m_controller->commitCompetitors(std::move(outputs));
    render();
    auto sent = co_await std::move(sending);
    if (sent.dropped()) {
        co_return false;
    }
    std::optional<QList<CompetitorOutcomeEntry>> outcomes;
    if (sent.succeeded()) {
        QList<CompetitorOutcomeEntry> read;
        WalkerJsonLists::objects(sent.value(), "outcomes", [&](const Json& item) {
            read.append(CompetitorOutcomeEntry::fromJson(item));
        });
        outcomes = std::move(read);
    }
    if (!outcomes) {
        m_competitorsError = true;
        m_competitorsApproved = false;
        render();
        co_return false;
    }
    bool clean = true;
    for (const CompetitorOutcomeEntry& outcome : *outcomes) {
        clean = clean && outcome.isClean();
    }
    m_competitorOutcomes = std::move(*outcomes);
    m_competitorsApproved = clean;
    render();
    if (!clean && !m_outcomeNoticesShown) {
        m_outcomeNoticesShown = true;
        co_return false;
    }
    co_return true;
}

// ---- hook toasts and the auto-skip prompt -----------------------------------------------

std::optional<QString> OnboardingResearchPage::visibleHook() const
{
    if (m_currentHook && m_hookVisible) {
        return m_currentHook->text;
    }
    return std::nullopt;
}

void OnboardingResearchPage::enqueueHooks(const Json& hooks)
{
    if (m_hooksShown >= kHookLimit) {
        return;
    }
    for (const PamperingHook& hook : PamperingHook::listFrom(hooks)) {
        if (m_hooksShown + m_hookQueue.size() >= kHookLimit) {
            break;
        }
        if (hook.text.isEmpty() || hook.confidence < kHookMinimum ||
            m_shownHookTexts.contains(hook.text)) {
            continue;
        }
        bool queued = false;
        for (const PamperingHook& waiting : std::as_const(m_hookQueue)) {
            queued = queued || waiting.text == hook.text;
        }
        if (!queued) {
            m_hookQueue.append(hook);
        }
    }
    maybeShowNextToast();
}

void OnboardingResearchPage::maybeShowNextToast()
{
    if (m_currentHook || m_hookQueue.isEmpty()) {
        return;
    }
    PamperingHook hook = m_hookQueue.takeFirst();
    m_shownHookTexts.insert(hook.text);
    ++m_hooksShown;
    m_currentHook = std::move(hook);
    m_hookVisible = true;
    m_progressStrip->setNote(m_currentHook->text);
    cancelTimer(m_hookHandle);
    m_hookHandle = scheduler().schedule(kHookShown, this, [this] {
        m_hookHandle = 0;
        beginToastFadeOut();
    });
}

void OnboardingResearchPage::beginToastFadeOut()
{
    m_hookVisible = false;
    m_progressStrip->setNote(QString());
    cancelTimer(m_hookHandle);
    m_hookHandle = scheduler().schedule(kHookFade, this, [this] {
        m_hookHandle = 0;
        m_currentHook.reset();
        maybeShowNextToast();
    });
}

void OnboardingResearchPage::queueAutoSkipPrompt(const ResearchSubstepEntry& piece)
{
    m_autoSkipQueue.append(piece);
    cancelTimer(m_autoSkipHandle);
    m_autoSkipHandle = scheduler().schedule(kAutoSkipGather, this, [this] {
        m_autoSkipHandle = 0;
        showAutoSkipPrompt();
    });
}

QString OnboardingResearchPage::autoSkipPrompt() const
{
    return m_prompt ? m_promptText : QString();
}

void OnboardingResearchPage::showAutoSkipPrompt()
{
    if (m_autoSkipQueue.isEmpty()) {
        return;
    }
    m_promptPieces = m_autoSkipQueue;
    m_autoSkipQueue.clear();
    m_promptText = m_promptPieces.size() == 1
                       ? QStringLiteral("I couldn't find much on ") + m_promptPieces.first().title +
                             QStringLiteral(". Want to tell me?")
                       : QStringLiteral("I couldn't find much on ") +
                             QString::number(m_promptPieces.size()) +
                             QStringLiteral(" of these. Want to tell me?");
    delete m_prompt.data();
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* text = ResearchUi::label(m_promptText, TextStyles::cardText);
    text->setObjectName(QStringLiteral("research-prompt-text"));
    row->addWidget(text, 1, Qt::AlignVCenter);
    auto* tell = new TextActionButton(
        QStringLiteral("Tell me"), TextStyles::actionLabel,
        [](const QWidget* w) { return AppTheme::accentAdapted(w, AppTheme::tokens(w).brand); },
        [this] { tellMeFromPrompt(); });
    tell->setObjectName(QStringLiteral("research-prompt-tell"));
    tell->setAccessibleName(QStringLiteral("Tell me"));
    row->addWidget(tell);
    auto* close =
        new TextActionButton(new LineIconView(AppIcons::close, 16, &AppTheme::txtTertiary),
                             [this] { closeAutoSkipPrompt(); });
    close->setObjectName(QStringLiteral("research-prompt-close"));
    close->setAccessibleName(QStringLiteral("Close"));
    row->addWidget(close);
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("research-auto-skip-prompt"));
    card->setElevation(ElegantElevation::lifted);
    card->setParent(this);
    m_prompt = card;
    placePrompt();
    card->show();
    card->raise();
}

void OnboardingResearchPage::placePrompt()
{
    if (!m_prompt) {
        return;
    }
    const int margin = ZoomScope::pxi(this, 24);
    const int width = std::max(0, this->width() - 2 * margin);
    const int height = m_prompt->heightForWidth(width) > 0 ? m_prompt->heightForWidth(width)
                                                           : m_prompt->sizeHint().height();
    m_prompt->setGeometry(margin, this->height() - margin - height, width, height);
}

void OnboardingResearchPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePrompt();
}

void OnboardingResearchPage::tellMeFromPrompt()
{
    if (m_promptPieces.isEmpty()) {
        return;
    }
    const QString first = m_promptPieces.first().id;
    closeAutoSkipPrompt();
    answerPiece(first);
}

void OnboardingResearchPage::closeAutoSkipPrompt()
{
    if (m_prompt) {
        m_prompt->hide();
        m_prompt->deleteLater();
    }
    m_prompt.clear();
}

// ---- drawing ----------------------------------------------------------------------------

namespace {

// The named text field holding the keyboard focus inside `root`, and where its caret is.
struct ResearchFocusedField {
    QString name;
    int caret = -1;
};

ResearchFocusedField researchFocusedField(const QWidget* root)
{
    ResearchFocusedField found;
    for (QWidget* w = QApplication::focusWidget(); w && root && root->isAncestorOf(w);
         w = w->parentWidget()) {
        auto* field = qobject_cast<ElegantTextField*>(w);
        if (!field || field->objectName().isEmpty()) {
            continue;
        }
        found.name = field->objectName();
        if (auto* line = qobject_cast<QLineEdit*>(field->editor())) {
            found.caret = line->cursorPosition();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field->editor())) {
            found.caret = plain->textCursor().position();
        }
        break;
    }
    return found;
}

// Gives the field of the same name in the rebuilt part the focus back, with its caret.
void researchRestoreFocus(const QWidget* root, const ResearchFocusedField& focused)
{
    if (focused.name.isEmpty() || !root) {
        return;
    }
    auto* field = root->findChild<ElegantTextField*>(focused.name);
    if (!field || !field->editor()) {
        return;
    }
    field->editor()->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(field->editor())) {
        line->setCursorPosition(std::min<int>(focused.caret, int(line->text().size())));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field->editor())) {
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(std::min<int>(focused.caret, plain->document()->characterCount() - 1));
        plain->setTextCursor(cursor);
    }
}

} // namespace

void OnboardingResearchPage::render()
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int scrolled = bar->value();
    // A rebuild may come while the user types in a piece, a location or the shared box.
    const ResearchFocusedField focused = researchFocusedField(m_body);
    swapRebuiltPart(m_body, buildBody(), m_column);
    researchRestoreFocus(m_body, focused);
    bar->setValue(scrolled);
    QPointer<QScrollBar> guard(bar);
    QTimer::singleShot(0, this, [guard, scrolled] {
        if (guard) {
            guard->setValue(scrolled);
        }
    });
}

QWidget* OnboardingResearchPage::buildBody()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    switch (view()) {
    case View::loading: {
        column->addSpacing(24);
        column->addWidget(onboardingSkeleton());
        const PersonaRole* role = OnboardingFlavorLines::pickedRole(m_params.roleId);
        if (!OnboardingFlavorLines::linesOf(role).isEmpty()) {
            column->addSpacing(20);
            column->addWidget(new OnboardingFlavorStrip(role, std::chrono::seconds(4)));
        }
        break;
    }
    case View::initError:
        column->addWidget(researchInitErrorView(*m_loadError, [this] { bootstrap(); }));
        break;
    case View::identityGate: {
        IdentityVerifyCard::Params params;
        if (const std::shared_ptr<const OnboardingWalkerApi> api = m_api) {
            params.fetchHint = [api] { return api->getIdentityHint(); };
            params.sendContext = [api](nlohmann::ordered_json context) {
                return api->sendResearchContextIdentity(std::move(context));
            };
        }
        params.hint = m_identityHint;
        params.onConfirmed = [this] { proceedAfterIdentity(); };
        params.title = QStringLiteral("Before I look you up");
        params.subtitle =
            QStringLiteral("I'm about to research this person. Make sure I have the right one.");
        column->addWidget(new IdentityVerifyCard(std::move(params)));
        break;
    }
    case View::content:
        column->addWidget(buildContent());
        break;
    }
    column->addStretch(1);
    return box;
}

QWidget* OnboardingResearchPage::buildContent()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("research-content"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(researchHeroHeader());
    for (const ResearchSubstepEntry& piece : std::as_const(m_substeps)) {
        const auto it = m_sections.constFind(piece.id);
        if (it == m_sections.constEnd() || it->status != ResearchSectionState::Status::ready ||
            !it->result || !it->result->summary || it->result->summary->trimmed().isEmpty()) {
            continue;
        }
        column->addSpacing(16);
        auto* summary = new ClampedTextLabel(it->result->summary->trimmed(), TextStyles::bodySmall,
                                             &AppTheme::txtSecondary);
        summary->setItalic(true);
        summary->setObjectName(QStringLiteral("research-summary"));
        column->addWidget(summary);
        break;
    }
    if (showsOperatesCandidates()) {
        column->addSpacing(20);
        OperatesCandidatesCard::Params params;
        params.candidates = *m_operatesCandidates;
        params.addOperates = m_params.addOperates;
        if (OnboardingHttpOverride::isActive()) {
            // A demonstration's places are sample data: they are not added to the account.
            params.addOperates = [](std::optional<QString>, std::optional<QString>,
                                    std::optional<QString>) -> QCoro::Task<void> { co_return; };
        } else if (!params.addOperates) {
            params.addOperates = [](std::optional<QString> canonicalId,
                                    std::optional<QString> category,
                                    std::optional<QString> name) -> QCoro::Task<void> {
                ScopeService service;
                QCoro::Task<Subject> adding = service.addOperates(
                    std::move(canonicalId), std::move(category), std::move(name));
                (void)co_await std::move(adding);
            };
        }
        QPointer<OnboardingResearchPage> self(this);
        const auto handled = [self] {
            if (self) {
                self->m_operatesCandidatesHandled = true;
                QTimer::singleShot(0, self, [self] {
                    if (self) {
                        self->render();
                    }
                });
            }
        };
        params.onDone = handled;
        params.onDismiss = handled;
        column->addWidget(new OperatesCandidatesCard(std::move(params)));
    }
    column->addSpacing(24);
    for (const ResearchSubstepEntry& piece : std::as_const(m_substeps)) {
        if (m_lockedIds.contains(piece.id)) {
            column->addWidget(buildLockedRow(piece));
        } else {
            ResearchSectionCard::Params card;
            card.piece = piece;
            card.section = m_sections.value(piece.id);
            card.confirmed = m_confirmedIds.contains(piece.id);
            card.skipped = m_skippedIds.contains(piece.id);
            card.retryOffered = retryOffered(piece.id);
            const QString id = piece.id;
            card.onConfirm = [this, id] { confirmPiece(id); };
            card.onUnconfirm = [this, id] { unconfirmPiece(id); };
            card.onAnswer = [this, id] { answerPiece(id); };
            card.onRetry = [this, id] { retryPiece(id); };
            card.onSkip = [this, id] { skipPiece(id); };
            card.onUnskip = [this, id] { unskipPiece(id); };
            column->addWidget(new ResearchSectionCard(std::move(card)));
        }
        column->addSpacing(20);
    }
    if (hasOperatesChapter()) {
        column->addWidget(buildOperatesChapter());
        column->addSpacing(20);
    }
    if (hasCompetitorsChapter()) {
        column->addWidget(buildCompetitorsChapter());
        column->addSpacing(20);
    }
    column->addSpacing(4);
    column->addWidget(new ResearchSharedTextbox(m_freeText, m_voice));
    column->addSpacing(24);
    if (m_commitFailed && m_loadError && !m_saving) {
        auto* error = ResearchUi::label(QString::fromUtf8(kCommitFailed), TextStyles::cardText,
                                        ResearchUi::Ink::error);
        error->setObjectName(QStringLiteral("research-commit-error"));
        error->setAlignment(Qt::AlignRight);
        column->addWidget(error);
        column->addSpacing(8);
    }
    const QString label = continueLabel();
    auto* next = new PrimaryButton(label, [this] { onContinue(); });
    next->setObjectName(QStringLiteral("research-continue"));
    next->setAccessibleName(label);
    next->setHeight(44);
    next->setEnabled(!m_saving);
    column->addWidget(next, 0, Qt::AlignRight);
    column->addSpacing(24);
    return box;
}

QWidget* OnboardingResearchPage::buildLockedRow(const ResearchSubstepEntry& piece)
{
    const ResearchPieceStatus status = m_pieceStatuses.value(piece.id);
    const bool skipped = status.status == QLatin1String("SKIPPED");
    const QString label = skipped                           ? QStringLiteral("Skipped")
                          : status.isAnsweredViaInterview() ? QStringLiteral("Answered")
                                                            : QStringLiteral("Done");
    const QString id = piece.id;
    QWidget* row = researchCompactPieceRow(piece.title, skipped, label, [this, id] {
        QTimer::singleShot(0, this, [this, id] { reopenLocked(id); });
    });
    row->setObjectName(QStringLiteral("research-locked-") + piece.id);
    return row;
}

QWidget* OnboardingResearchPage::buildOperatesChapter()
{
    ResearchOperatesChapter::Params params;
    params.description = m_operatesDescription;
    params.singleLocationMode = m_singleLocationMode;
    for (const auto& row : m_locationRows) {
        params.rows.append(row.get());
    }
    params.maxLocations = m_maxLocations;
    params.saving = m_controller->isOperatesSaving();
    params.saveError = m_operatesError;
    params.onExpandToList = [this] { expandOperatesToList(); };
    params.onConfirmSingleLocation = [this] { confirmOperatesSingleLocation(); };
    params.onAddRow = [this] { addOperatesRow(); };
    params.onRemoveRow = [this](int index) { removeOperatesRow(index); };
    params.onToggleHq = [this](int index) { toggleOperatesHq(index); };
    params.onApprove = [this] { approveOperatesChapter(); };
    auto* body = new ResearchOperatesChapter(std::move(params));
    const bool done = m_operatesApproved && !m_operatesError;
    const QString doneLabel =
        m_singleLocationConfirmed ? QStringLiteral("One location") : QStringLiteral("Looks right");
    ElegantAccordion* chapter = researchChapterAccordion(
        QStringLiteral("Where you operate"), done, doneLabel, m_operatesError,
        [this] { reopenOperatesChapter(); }, body);
    chapter->setObjectName(QStringLiteral("research-operates"));
    return chapter;
}

QWidget* OnboardingResearchPage::buildCompetitorsChapter()
{
    ResearchCompetitorsChapter::Params params;
    params.proposals = m_competitorProposals;
    params.selectedIds = m_selectedCompetitorIds;
    params.onToggle = [this](const QString& id) { toggleCompetitor(id); };
    params.onApprove = [this] { approveCompetitorsChapter(); };
    params.saving = m_controller->isCompetitorsSaving();
    params.saveError = m_competitorsError;
    params.outcomes = m_competitorOutcomes;
    auto* body = new ResearchCompetitorsChapter(std::move(params));
    bool unclean = false;
    for (const CompetitorOutcomeEntry& outcome : std::as_const(m_competitorOutcomes)) {
        unclean = unclean || !outcome.isClean();
    }
    const bool done = m_competitorsApproved && !m_competitorsError;
    ElegantAccordion* chapter = researchChapterAccordion(
        QStringLiteral("Who you compete with"), done, QStringLiteral("Looks right"),
        m_competitorsError || unclean, [this] { reopenCompetitorsChapter(); }, body);
    chapter->setObjectName(QStringLiteral("research-competitors"));
    return chapter;
}
