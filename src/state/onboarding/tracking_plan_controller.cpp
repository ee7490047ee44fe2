#include "state/onboarding/tracking_plan_controller.h"

#include "services/rest/onboarding/onboarding_step_plan_apis.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "utils/async_errors.h"

TrackingPlanController::TrackingPlanController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
    , m_api(std::make_shared<const OnboardingTrackingPlanApi>(client()))
{
}

TrackingPlanController::~TrackingPlanController()
{
    cancelWarmPoll();
}

// ---- loading ----------------------------------------------------------------------------

void TrackingPlanController::load()
{
    AsyncErrors::detach(runLoad(true));
}

void TrackingPlanController::cancelWarmPoll()
{
    if (m_warmHandle) {
        scheduler().cancel(m_warmHandle);
        m_warmHandle = 0;
    }
}

void TrackingPlanController::scheduleWarmPoll()
{
    cancelWarmPoll();
    if (!isWarming()) {
        return;
    }
    m_warmHandle = scheduler().schedule(kWarmPoll, this, [this] {
        m_warmHandle = 0;
        if (isWarming()) {
            // A plan already shown stays on screen while it is read again.
            AsyncErrors::detach(runLoad(!m_sections.has_value()));
        }
    });
}

QCoro::Task<void> TrackingPlanController::runLoad(bool showPlaceholder)
{
    cancelWarmPoll();
    const std::shared_ptr<const OnboardingTrackingPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<TrackingPlanResponse>> loading =
        m_load.run([api] { return api->getTrackingPlan(); });
    if (showPlaceholder) {
        startLoading();
        Q_EMIT changed();
    }
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    setLoading(false);
    if (outcome.failed()) {
        setLoadError(AsyncErrors::describe(outcome.error()));
        Q_EMIT changed();
        co_return;
    }
    const TrackingPlanResponse& plan = outcome.value();
    setLoadError(std::nullopt);
    if (m_sections) {
        m_sections = mergeTrackingDrafts(*m_sections, plan);
    } else {
        QList<TrackingSectionDraft> drafts;
        for (const TrackingSectionDto& section : plan.sections) {
            drafts.append(TrackingSectionDraft::fromApi(section));
        }
        m_sections = std::move(drafts);
    }
    m_catalog = plan.catalog;
    m_timezoneLabel = plan.timezoneLabel;
    setWarming(plan.warming);
    Q_EMIT changed();
    scheduleWarmPoll();
}

// ---- commit -----------------------------------------------------------------------------

void TrackingPlanController::continueCommit()
{
    if (!m_sections || isCommitting()) {
        return;
    }
    AsyncErrors::detach(runCommit());
}

QCoro::Task<void> TrackingPlanController::runCommit()
{
    const std::shared_ptr<const OnboardingTrackingPlanApi> api = m_api;
    QCoro::Task<RequestOutcome<TrackingPlanCommitResult>> committing =
        m_commit.run([api, sections = trackingCommitSections(*m_sections)] {
            return api->commitTrackingPlan(sections);
        });
    Q_EMIT changed();
    auto outcome = co_await std::move(committing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded() || failedWith<TrackingPlanConflictException>(outcome.error())) {
        m_committed = true;
        Q_EMIT leave(QStringLiteral("/onboarding/walker"));
        co_return;
    }
    if (failedWith<TrackingPlanWarmingException>(outcome.error())) {
        setWarming(true);
        scheduleWarmPoll();
        Q_EMIT failed(QString::fromUtf8(kWarmingToast));
    } else {
        Q_EMIT failed(QString::fromUtf8(kCommitFailed));
    }
    Q_EMIT changed();
}

// ---- edits ------------------------------------------------------------------------------

TrackingRowDraft* TrackingPlanController::editableRow(int section, int row)
{
    if (!m_sections || section < 0 || section >= m_sections->size()) {
        return nullptr;
    }
    QList<TrackingRowDraft>& rows = (*m_sections)[section].rows;
    if (row < 0 || row >= rows.size() || rows.at(row).automatic) {
        return nullptr;
    }
    return &rows[row];
}

bool TrackingPlanController::toggleRow(int section, int row)
{
    TrackingRowDraft* draft = editableRow(section, row);
    if (!draft) {
        return false;
    }
    draft->ticked = !draft->ticked;
    return true;
}

bool TrackingPlanController::setCadence(int section, int row, qint64 minutes)
{
    TrackingRowDraft* draft = editableRow(section, row);
    if (!draft) {
        return false;
    }
    draft->cadenceMinutes = minutes;
    return true;
}

bool TrackingPlanController::addRow(int section, const QString& text)
{
    if (!m_sections || section < 0 || section >= m_sections->size() || text.trimmed().isEmpty()) {
        return false;
    }
    TrackingSectionDraft& draft = (*m_sections)[section];
    std::optional<qint64> cadence;
    QList<CadenceChoice> options;
    if (!draft.rows.isEmpty()) {
        cadence = draft.rows.first().cadenceMinutes;
        options = draft.rows.first().cadenceOptions;
    }
    draft.rows.append(TrackingRowDraft::customRow(cadence, std::move(options), text));
    return true;
}

bool TrackingPlanController::addDateRow(int section, const QString& title, const QDate& day)
{
    if (!m_sections || section < 0 || section >= m_sections->size() || !day.isValid()) {
        return false;
    }
    (*m_sections)[section].rows.append(
        TrackingRowDraft::customDate(day.toString(QStringLiteral("yyyy-MM-dd")), title));
    return true;
}

// ---- connect and catalogue requests -----------------------------------------------------

void TrackingPlanController::connectSectionProvider(int section, const QString& provider)
{
    if (m_connectingProvider || m_requestingCatalogKey || !m_sections || section < 0 ||
        section >= m_sections->size()) {
        return;
    }
    m_connectingProvider = provider;
    Q_EMIT changed();
    // A reload may replace the drafts meanwhile; the section is found again by its key.
    AsyncErrors::detach(runConnect(m_sections->at(section).key, provider));
}

QCoro::Task<void> TrackingPlanController::runConnect(QString sectionKey, QString provider)
{
    auto outcome = co_await connectProvider(provider, QString::fromUtf8(kConnectFailed));
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.value().connected) {
        for (TrackingSectionDraft& draft : *m_sections) {
            if (draft.key != sectionKey) {
                continue;
            }
            for (TrackingConnectProviderDraft& entry : draft.providers) {
                if (entry.provider == provider) {
                    entry.connected = true;
                }
            }
        }
    } else if (!outcome.value().message.isEmpty()) {
        Q_EMIT failed(outcome.value().message);
    }
    m_connectingProvider.reset();
    Q_EMIT changed();
}

void TrackingPlanController::requestCatalogEntry(const QString& key)
{
    if (m_connectingProvider || m_requestingCatalogKey) {
        return;
    }
    m_requestingCatalogKey = key;
    Q_EMIT changed();
    AsyncErrors::detach(runRequest(key));
}

QCoro::Task<void> TrackingPlanController::runRequest(QString key)
{
    const std::shared_ptr<const OnboardingWalkerApi> api = walkerApi();
    // Named: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto call = [api, key] { return api->requestAssistedConnect(key); };
    auto outcome = co_await m_requests.run(std::move(call));
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        m_requestedCatalogKeys.insert(key);
    } else {
        Q_EMIT failed(QString::fromUtf8(kRequestFailed));
    }
    m_requestingCatalogKey.reset();
    Q_EMIT changed();
}
