#include "state/pending_review_list_controller.h"

#include "services/net/dio_exception.h"
#include "services/rest/pending_actions/pending_action_detail_api.h"
#include "services/rest/pending_actions/pending_queue_api.h"
#include "utils/settled.h"

#include <QPointer>

namespace {

const QString kReviewTryAgain = QStringLiteral("Please try again.");

} // namespace

PendingReviewListController::PendingReviewListController(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

PendingReviewListController::~PendingReviewListController() = default;

void PendingReviewListController::setItems(QList<Json> items, bool hasMore)
{
    m_items = std::move(items);
    m_hasMore = hasMore;
    Q_EMIT changed();
}

PendingReviewListController::RowAction
PendingReviewListController::rowAction(const QString& id) const
{
    return m_rowActions.value(id, RowAction::none);
}

void PendingReviewListController::toggleSelectionMode()
{
    m_selectionMode = !m_selectionMode;
    if (!m_selectionMode) {
        m_selectedIds.clear();
    }
    Q_EMIT changed();
}

void PendingReviewListController::toggleSelected(const QString& id)
{
    if (id.isEmpty()) {
        return;
    }
    if (!m_selectedIds.removeOne(id)) {
        m_selectedIds.append(id);
    }
    Q_EMIT changed();
}

void PendingReviewListController::toggleExpanded(const QString& id)
{
    if (id.isEmpty()) {
        return;
    }
    if (!m_expandedIds.remove(id)) {
        m_expandedIds.insert(id);
    }
    Q_EMIT changed();
}

QCoro::Task<void> PendingReviewListController::respondToItem(QString id, bool broadcast,
                                                             bool approve)
{
    if (id.isEmpty() || m_rowActions.contains(id)) {
        co_return;
    }
    QPointer<PendingReviewListController> self(this);
    m_rowActions.insert(id, approve ? RowAction::approve : RowAction::decline);
    Q_EMIT changed();
    auto deciding = settle(
        [id, broadcast, approve] { return PendingQueueApi::decideRow(id, broadcast, approve); });
    const std::exception_ptr failure = (co_await std::move(deciding)).failure;
    if (!self) {
        co_return;
    }
    if (!failure) {
        Q_EMIT toastRequested(approve ? QStringLiteral("Approved") : QStringLiteral("Declined"), {},
                              ToastVariant::success);
        if (m_env.onRemoved) {
            m_env.onRemoved(id);
        }
        if (!self) {
            co_return;
        }
        m_rowActions.remove(id);
        m_expandedIds.remove(id);
        m_selectedIds.removeAll(id);
        Q_EMIT changed();
        co_return;
    }
    std::optional<int> status;
    bool http = false;
    try {
        std::rethrow_exception(failure);
    } catch (const DioException& error) {
        http = true;
        status = error.statusCode();
    } catch (...) {
    }
    const QString failedTitle =
        approve ? QStringLiteral("Couldn't approve this") : QStringLiteral("Couldn't decline this");
    if (status == 501) {
        Q_EMIT toastRequested(QStringLiteral("Not ready to send yet"),
                              QStringLiteral("We are still wiring this up. Your draft is saved."),
                              ToastVariant::warning);
    } else if (http) {
        Q_EMIT toastRequested(
            failedTitle,
            PendingActionDetailApi::serverErrorMessage(failure).value_or(kReviewTryAgain),
            ToastVariant::error);
    } else {
        Q_EMIT toastRequested(failedTitle, kReviewTryAgain, ToastVariant::error);
    }
    m_rowActions.remove(id);
    Q_EMIT changed();
}

QCoro::Task<bool>
PendingReviewListController::confirmed(PendingActionRows::Confirmation confirmation)
{
    if (!m_env.confirm) {
        co_return false;
    }
    co_return co_await m_env.confirm(std::move(confirmation));
}

QCoro::Task<void> PendingReviewListController::approveAll()
{
    const int count = int(m_items.size());
    if (m_bulkBusy || count == 0) {
        co_return;
    }
    QPointer<PendingReviewListController> self(this);
    if (const auto ask = PendingActionRows::approveAllConfirmation(count, m_hasMore)) {
        const bool yes = co_await confirmed(*ask);
        if (!self || !yes) {
            co_return;
        }
    }
    co_await runBulk(PendingActionRows::idsOf(m_items), true);
}

QCoro::Task<void> PendingReviewListController::approveSelected()
{
    if (m_bulkBusy || m_selectedIds.isEmpty()) {
        co_return;
    }
    QPointer<PendingReviewListController> self(this);
    if (const auto ask =
            PendingActionRows::approveSelectedConfirmation(int(m_selectedIds.size()))) {
        const bool yes = co_await confirmed(*ask);
        if (!self || !yes) {
            co_return;
        }
    }
    co_await runBulk(m_selectedIds, true);
}

QCoro::Task<void> PendingReviewListController::declineAll()
{
    if (m_bulkBusy || m_items.isEmpty()) {
        co_return;
    }
    QPointer<PendingReviewListController> self(this);
    const bool yes =
        co_await confirmed(PendingActionRows::declineAllConfirmation(int(m_items.size())));
    if (!self || !yes) {
        co_return;
    }
    co_await runBulk(PendingActionRows::idsOf(m_items), false);
}

QCoro::Task<void>
PendingReviewListController::approveGroup(PendingActionRows::EngagementGroup group)
{
    const QStringList ids = group.ids();
    if (m_bulkBusy || ids.isEmpty()) {
        co_return;
    }
    QPointer<PendingReviewListController> self(this);
    const bool yes =
        co_await confirmed(PendingActionRows::approveGroupConfirmation(int(ids.size())));
    if (!self || !yes) {
        co_return;
    }
    m_approvingGroupKey = group.key;
    Q_EMIT changed();
    co_await runBulk(ids, true);
    if (self) {
        m_approvingGroupKey.reset();
        Q_EMIT changed();
    }
}

QCoro::Task<void> PendingReviewListController::runBulk(QStringList ids, bool approve)
{
    if (ids.isEmpty() || m_bulkBusy) {
        co_return;
    }
    QPointer<PendingReviewListController> self(this);
    m_bulkBusy = true;
    Q_EMIT changed();
    bool failed = false;
    try {
        const HttpResponse response = co_await PendingQueueApi::bulk(ids, approve);
        if (!self) {
            co_return;
        }
        const PendingActionRows::BulkOutcome outcome = PendingActionRows::bulkOutcome(
            PendingActionRows::bulkResultData(response.data()),
            approve ? QStringLiteral("sent") : QStringLiteral("declined"),
            approve ? "approvedActionIds" : "rejectedActionIds");
        Q_EMIT toastRequested(outcome.title, outcome.message, outcome.variant);
        m_selectionMode = false;
        m_selectedIds.clear();
        Q_EMIT changed();
        if (m_env.onRefresh) {
            co_await m_env.onRefresh();
        }
    } catch (...) {
        failed = true;
    }
    if (!self) {
        co_return;
    }
    if (failed) {
        Q_EMIT toastRequested(approve ? QStringLiteral("Could not approve those items")
                                      : QStringLiteral("Could not decline those items"),
                              kReviewTryAgain, ToastVariant::error);
    }
    m_bulkBusy = false;
    Q_EMIT changed();
}
