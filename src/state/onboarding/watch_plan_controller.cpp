#include "state/onboarding/watch_plan_controller.h"

#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "services/net/http_request.h"
#include "services/rest/onboarding/onboarding_step_plan_apis.h"
#include "utils/settled.h"
#include "utils/async_errors.h"

namespace {

// What a time-zone change came to: the profile saved, then the plan read again.
struct TimezoneChange {
    bool saved = false;
    std::optional<WatchPlanResponse> plan;
    std::exception_ptr readError;
};

} // namespace

WatchPlanController::WatchPlanController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
    , m_api(std::make_shared<const OnboardingWatchPlanApi>(client()))
{
}

WatchPlanController::~WatchPlanController() = default;

// ---- loading and polling --------------------------------------------------------------------

void WatchPlanController::bootstrap()
{
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> WatchPlanController::runBootstrap()
{
    cancelPoll();
    startLoading();
    Q_EMIT changed();
    AsyncErrors::detach(fetchGoalNames());
    co_await fetchPlan(false);
}

QCoro::Task<void> WatchPlanController::fetchGoalNames()
{
    auto outcome = co_await readGoalNames(50);
    if (outcome.dropped() || !outcome.value()) {
        co_return;
    }
    m_goalNames = std::move(*outcome.value());
    Q_EMIT goalNamesChanged();
}

void WatchPlanController::pollNow()
{
    AsyncErrors::detach(fetchPlan(true));
}

QCoro::Task<void> WatchPlanController::fetchPlan(bool isPoll)
{
    const std::shared_ptr<const OnboardingWatchPlanApi> api = m_api;
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api] { return api->getWatchPlan(); };
    std::optional<PlanRead<WatchPlanResponse>> read =
        co_await readPlan<WatchPlanResponse>(isPoll, std::move(call));
    if (!read || m_confirmed) {
        co_return;
    }
    applyPlan(std::move(read->plan), read->error);
}

void WatchPlanController::applyPlan(std::optional<WatchPlanResponse> plan,
                                    const std::exception_ptr& error)
{
    const QString failure = plan ? QString() : AsyncErrors::describe(error);
    if (plan && plan->isReady()) {
        endWaiting();
        m_failures = plan->failures;
        m_automatic = plan->automatic;
        QList<WatchDraftSection> fresh = WatchPlanDraft::fromPlan(plan->sections);
        // A re-read (after a time-zone change) keeps what the user did on the page.
        m_sections =
            m_ready ? WatchPlanDraft::merged(m_sections, std::move(fresh)) : std::move(fresh);
        ++m_rowsVersion;
        m_timezone = plan->timezone;
        m_timezoneRegionLabel = plan->timezoneRegionLabel;
        m_ready = true;
        Q_EMIT changed();
        return;
    }
    if (m_ready) {
        // Once the tables show, neither a warming answer nor a failed re-read takes them away.
        return;
    }
    if (plan) {
        m_failures = plan->failures;
        showWarming();
        Q_EMIT changed();
        return;
    }
    setLoading(false);
    setLoadError(failure);
    if (isWarming()) {
        // The poll goes on; its next answer replaces the error.
        schedulePoll();
    }
    Q_EMIT changed();
}

// ---- edits ----------------------------------------------------------------------------------

bool WatchPlanController::hasRow(int section, int row) const
{
    return section >= 0 && section < m_sections.size() && row >= 0 &&
           row < m_sections.at(section).rows.size();
}

bool WatchPlanController::toggleRow(int section, int row)
{
    if (!hasRow(section, row)) {
        return false;
    }
    WatchDraftRow& draft = m_sections[section].rows[row];
    draft.selected = !draft.selected;
    return true;
}

bool WatchPlanController::setCadence(int section, int row, qint64 minutes)
{
    if (!hasRow(section, row)) {
        return false;
    }
    m_sections[section].rows[row].cadenceMinutes = minutes;
    return true;
}

bool WatchPlanController::addToSection(int section, const QString& text)
{
    return WatchPlanDraft::addToSection(m_sections, section, text);
}

bool WatchPlanController::addToKind(const QString& kind, const QString& text)
{
    return WatchPlanDraft::addToKind(m_sections, kind, text);
}

bool WatchPlanController::applyRowPatch(int section, int row, const RowPatchResult& result)
{
    return hasRow(section, row) && m_sections[section].rows[row].applyPatch(result.patched);
}

// ---- time zone ------------------------------------------------------------------------------

void WatchPlanController::chooseTimezone(const QString& zone)
{
    if (isSavingTimezone() || zone.isEmpty() || m_timezone == zone) {
        return;
    }
    AsyncErrors::detach(runTimezone(zone));
}

QCoro::Task<void> WatchPlanController::runTimezone(QString zone)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["timezone"] = zone.toStdString();
    // The profile lives on the account, never in a demonstration: the account's client. The plan
    // is read again through the step's client once the profile took the zone.
    DioClient* account = &accountClient();
    // A demonstration's zone is not the account's: it is taken without saving the profile.
    const bool demonstration = OnboardingHttpOverride::isActive();
    const std::shared_ptr<const OnboardingWatchPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<TimezoneChange>> changing = m_timezoneSave.run(
        [account, api, demonstration, body = std::move(body)]() -> QCoro::Task<TimezoneChange> {
            const std::shared_ptr<HttpCancelToken> token = HttpCancelToken::ambient();
            TimezoneChange change;
            try {
                if (!demonstration) {
                    co_await account->request(HttpRequest::put(
                        DioClient::url(QStringLiteral("/user/profile"), MicroserviceHost::api),
                        body));
                }
                change.saved = true;
            } catch (...) {
                co_return change;
            }
            auto reading = settle([&token, &api] {
                return underToken(token, [&api] { return api->getWatchPlan(); });
            });
            Settled<WatchPlanResponse> read = co_await std::move(reading);
            change.plan = std::move(read.value);
            change.readError = read.failure;
            co_return change;
        });
    Q_EMIT changed();
    auto outcome = co_await std::move(changing);
    if (outcome.dropped()) {
        co_return;
    }
    TimezoneChange& change = outcome.value();
    if (!change.saved) {
        Q_EMIT timezoneFailed(QString::fromUtf8(kTimezoneFailed));
    } else if (!m_confirmed) {
        applyPlan(std::move(change.plan), change.readError);
    }
    Q_EMIT changed();
}

// ---- commit ---------------------------------------------------------------------------------

void WatchPlanController::commit()
{
    if (isCommitting() || m_confirmed || WatchPlanDraft::tickedCount(m_sections) == 0) {
        return;
    }
    AsyncErrors::detach(runCommit());
}

QCoro::Task<void> WatchPlanController::runCommit()
{
    QList<WatchPlanCommitRow> rows = WatchPlanDraft::commitRows(m_sections);
    m_commitError = false;
    const std::shared_ptr<const OnboardingWatchPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<WatchPlanCommitResult>> committing = m_commit.run(
        [api, rows = std::move(rows)]() mutable { return api->commitWatchPlan(std::move(rows)); });
    Q_EMIT changed();
    auto outcome = co_await std::move(committing);
    if (outcome.dropped()) {
        co_return;
    }
    const bool conflict =
        outcome.failed() && failedWith<WatchPlanConflictException>(outcome.error());
    if (outcome.succeeded() || conflict) {
        cancelPoll();
        m_confirmed = true;
        m_alreadyLocked = conflict;
    } else {
        m_commitError = true;
    }
    Q_EMIT changed();
    if (m_confirmed) {
        returnToWalker();
    }
}
