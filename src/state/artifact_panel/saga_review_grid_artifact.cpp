#include "state/artifact_panel/saga_review_grid_artifact.h"

#include "utils/async_errors.h"
#include "utils/console.h"

#include <QPointer>

#include <exception>

namespace {

QString sagaGridErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

bool sagaGridIsTerminal(const QString& status)
{
    return status == QLatin1String("COMPLETED") || status == QLatin1String("ABANDONED");
}

} // namespace

SagaReviewGridArtifact::SagaReviewGridArtifact(QString interruptId, QString sagaId,
                                               std::shared_ptr<LeaseTimers> timers,
                                               QObject* parent)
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

void SagaReviewGridArtifact::log(const QString& text) const
{
    consolePrint(QStringLiteral("[SagaReviewGridArtifact] ") + text);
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
    std::optional<SagaReviewResponse> sheet;
    std::exception_ptr failure;
    try {
        sheet = co_await m_api.fetchReview(sagaId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || isDisposed()) {
        co_return;
    }
    if (failure) {
        log(QStringLiteral("refresh failed for ") + sagaId + QStringLiteral(": ") +
            sagaGridErrorText(failure));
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
    try {
        co_await m_api.patchPost(m_sagaId, postId, true);
    } catch (...) {
        if (self) {
            log(QStringLiteral("skipRow failed: ") + sagaGridErrorText(std::current_exception()));
        }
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
    try {
        co_await m_api.patchPost(m_sagaId, postId, std::nullopt, std::move(variables));
    } catch (...) {
        if (self) {
            log(QStringLiteral("editRowVariables failed: ") +
                sagaGridErrorText(std::current_exception()));
        }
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
    const QStringList ids = m_selected;
    try {
        co_await m_api.regenerate(m_sagaId, trimmed, ids);
    } catch (...) {
        if (self) {
            log(QStringLiteral("regenerate failed: ") +
                sagaGridErrorText(std::current_exception()));
        }
        co_return false;
    }
    if (self) {
        co_await refresh(true);
    }
    co_return true;
}

QCoro::Task<bool> SagaReviewGridArtifact::cancelRemaining()
{
    QPointer<SagaReviewGridArtifact> self(this);
    try {
        co_await m_api.cancel(m_sagaId);
    } catch (...) {
        if (self) {
            log(QStringLiteral("cancel failed: ") + sagaGridErrorText(std::current_exception()));
        }
        co_return false;
    }
    if (!self) {
        co_return true;
    }
    clearSelection();
    co_await refresh(true);
    co_return true;
}

QCoro::Task<bool> SagaReviewGridArtifact::release(QString scope, std::optional<int> canaryCount,
                                                  QStringList postIds)
{
    QPointer<SagaReviewGridArtifact> self(this);
    try {
        co_await m_api.release(m_sagaId, scope, canaryCount, postIds);
    } catch (...) {
        if (self) {
            log(QStringLiteral("release failed: ") + sagaGridErrorText(std::current_exception()));
        }
        co_return false;
    }
    if (!self) {
        co_return true;
    }
    clearSelection();
    co_await refresh(true);
    co_return true;
}
