#include "state/artifact_panel/saga_review_grid_artifact.h"

#include "services/net/rest_call.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"

#include <QPointer>

namespace {

constexpr RestCall::Origin kSagaGrid{lcArtifacts, "SagaReviewGridArtifact"};

bool sagaGridIsTerminal(const QString& status)
{
    return status == QLatin1String("COMPLETED") || status == QLatin1String("ABANDONED");
}

} // namespace

SagaReviewGridArtifact::SagaReviewGridArtifact(QString interruptId, QString sagaId,
                                               std::shared_ptr<LeaseTimers> timers, QObject* parent)
    : Artifact(parent)
    , m_interruptId(std::move(interruptId))
    , m_sagaId(std::move(sagaId))
    , m_timers(timers ? std::move(timers) : LeaseTimers::qtTimers())
{
    AsyncErrors::detach(refresh(false));
}

SagaReviewGridArtifact::~SagaReviewGridArtifact() = default;

bool SagaReviewGridArtifact::isSelected(const QString& postId) const
{
    return m_selected.contains(postId);
}

QList<SagaReviewRow> SagaReviewGridArtifact::allRows() const
{
    return m_response ? m_response->allRows() : QList<SagaReviewRow>();
}

const SagaReviewRow* SagaReviewGridArtifact::findRow(const QString& postId) const
{
    if (!m_response) {
        return nullptr;
    }
    for (const SagaReviewSection& section : m_response->sections) {
        for (const SagaReviewRow& row : section.rows) {
            if (row.postId == postId) {
                return &row;
            }
        }
    }
    return nullptr;
}

QCoro::Task<void> SagaReviewGridArtifact::refresh(bool silent)
{
    if (isDisposed()) {
        co_return;
    }
    const quint64 order = ++m_readsStarted;
    if (!silent) {
        m_loading = true;
        m_error.reset();
        notify();
    }
    QPointer<SagaReviewGridArtifact> self(this);
    const QString sagaId = m_sagaId;
    auto reading = RestCall::orElse(
        RestCall::guarded(
            kSagaGrid.line(QStringLiteral("refresh failed for ") + sagaId + QStringLiteral(": ")),
            [this, sagaId]() -> QCoro::Task<std::optional<SagaReviewResponse>> {
                auto fetching = m_api.fetchReview(sagaId);
                co_return co_await std::move(fetching);
            }),
        std::optional<SagaReviewResponse>());
    std::optional<SagaReviewResponse> sheet = co_await std::move(reading);
    if (!self || isDisposed()) {
        co_return;
    }
    if (!sheet) {
        // A newer read already brought a sheet: this failure is out of date.
        if (!silent && order > m_readApplied) {
            m_loading = false;
            m_error = QString::fromLatin1(kLoadError);
            notify();
        }
        co_return;
    }
    if (order < m_readApplied) {
        co_return;
    }
    m_readApplied = order;
    m_response = std::move(sheet);
    m_loading = false;
    m_error.reset();
    QStringList kept;
    for (const QString& id : std::as_const(m_selected)) {
        const SagaReviewRow* row = findRow(id);
        if (row && row->isReady()) {
            kept.append(id);
        }
    }
    m_selected = kept;
    if (sagaGridIsTerminal(m_response->saga.status)) {
        stopPoll();
    }
    notify();
}

void SagaReviewGridArtifact::onVisibilityChanged(bool visible)
{
    if (visible) {
        startPoll();
    } else {
        stopPoll();
    }
}

void SagaReviewGridArtifact::startPoll()
{
    if (m_pollTimer || isDisposed()) {
        return;
    }
    QPointer<SagaReviewGridArtifact> self(this);
    m_pollTimer = m_timers->start(kPollInterval, true, [self] {
        if (self) {
            AsyncErrors::detach(self->refresh(true));
        }
    });
}

void SagaReviewGridArtifact::stopPoll()
{
    m_pollTimer.reset();
}

void SagaReviewGridArtifact::release()
{
    stopPoll();
}

void SagaReviewGridArtifact::toggleSelected(const QString& postId)
{
    const SagaReviewRow* row = findRow(postId);
    if (!row || !row->isReady()) {
        return;
    }
    if (!m_selected.removeOne(postId)) {
        m_selected.append(postId);
    }
    notify();
}

void SagaReviewGridArtifact::selectAllUnflagged()
{
    m_selected.clear();
    for (const SagaReviewRow& row : allRows()) {
        if (row.isReady() && !m_selected.contains(row.postId)) {
            m_selected.append(row.postId);
        }
    }
    notify();
}

void SagaReviewGridArtifact::clearSelection()
{
    if (m_selected.isEmpty()) {
        return;
    }
    m_selected.clear();
    notify();
}

QCoro::Task<bool> SagaReviewGridArtifact::skipRow(QString postId)
{
    QPointer<SagaReviewGridArtifact> self(this);
    auto skipping = sent("skipRow", m_api.patchPost(m_sagaId, postId, true));
    if (!co_await std::move(skipping)) {
        co_return false;
    }
    if (!self) {
        co_return true;
    }
    m_selected.removeOne(postId);
    co_await refresh(true);
    co_return true;
}

QCoro::Task<bool> SagaReviewGridArtifact::editRowVariables(QString postId,
                                                           SagaReviewVariables variables)
{
    QPointer<SagaReviewGridArtifact> self(this);
    auto editing = sent("editRowVariables",
                        m_api.patchPost(m_sagaId, postId, std::nullopt, std::move(variables)));
    if (!co_await std::move(editing)) {
        co_return false;
    }
    if (self) {
        co_await refresh(true);
    }
    co_return true;
}

QCoro::Task<bool> SagaReviewGridArtifact::regenerateSelected(QString guidance)
{
    const QString trimmed = guidance.trimmed();
    if (m_selected.isEmpty() || trimmed.isEmpty()) {
        co_return false;
    }
    QPointer<SagaReviewGridArtifact> self(this);
    auto regenerating = sent("regenerate", m_api.regenerate(m_sagaId, trimmed, m_selected));
    if (!co_await std::move(regenerating)) {
        co_return false;
    }
    if (self) {
        co_await refresh(true);
    }
    co_return true;
}

QCoro::Task<bool> SagaReviewGridArtifact::cancelRemaining()
{
    return sentThenCleared("cancel", m_api.cancel(m_sagaId));
}

QCoro::Task<bool> SagaReviewGridArtifact::release(QString scope, std::optional<int> canaryCount,
                                                  QStringList postIds)
{
    return sentThenCleared("release", m_api.release(m_sagaId, scope, canaryCount, postIds));
}

QCoro::Task<bool> SagaReviewGridArtifact::sentThenCleared(const char* what, QCoro::Task<void> call)
{
    QPointer<SagaReviewGridArtifact> self(this);
    auto sending = sent(what, std::move(call));
    if (!co_await std::move(sending)) {
        co_return false;
    }
    if (!self) {
        co_return true;
    }
    clearSelection();
    co_await refresh(true);
    co_return true;
}

QCoro::Task<bool> SagaReviewGridArtifact::sent(const char* what, QCoro::Task<void> call)
{
    return RestCall::succeeded(RestCall::guarded(
        kSagaGrid.line(QLatin1String(what) + QStringLiteral(" failed: ")), std::move(call)));
}
