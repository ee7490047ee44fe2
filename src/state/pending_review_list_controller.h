#pragma once

#include "models/pending_action_rows.h"
#include "models/toast_variant.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The decisions taken in the review list of a queue: one call per row at a time, the selection
// mode and its picks, the expanded threaded rows, and the bulk approve and decline with their
// confirmations (one bulk call at a time). Feedback goes out as toastRequested(); the host is
// told of a decided row (onRemoved) and reloads after a bulk call (onRefresh). UI thread only;
// destroying it drops the outcome of calls still out.
class PendingReviewListController final : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    enum class RowAction { none, approve, decline };

    struct Environment {
        // Asks the user; true only when confirmed. Empty: never confirmed.
        std::function<QCoro::Task<bool>(PendingActionRows::Confirmation)> confirm;
        std::function<void(const QString& id)> onRemoved;
        // Reloads the queue from its first page.
        std::function<QCoro::Task<void>()> onRefresh;
    };

    explicit PendingReviewListController(Environment environment, QObject* parent = nullptr);
    ~PendingReviewListController() override;

    // The host's items (loaded and matching its search) and whether more pages exist.
    void setItems(QList<Json> items, bool hasMore);
    [[nodiscard]] const QList<Json>& items() const { return m_items; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }

    [[nodiscard]] bool selectionMode() const { return m_selectionMode; }
    [[nodiscard]] const QStringList& selectedIds() const { return m_selectedIds; }
    [[nodiscard]] bool isSelected(const QString& id) const { return m_selectedIds.contains(id); }
    [[nodiscard]] bool isExpanded(const QString& id) const { return m_expandedIds.contains(id); }
    [[nodiscard]] RowAction rowAction(const QString& id) const;
    [[nodiscard]] bool bulkBusy() const { return m_bulkBusy; }
    [[nodiscard]] const std::optional<QString>& approvingGroupKey() const
    {
        return m_approvingGroupKey;
    }

    void toggleSelectionMode();
    void toggleSelected(const QString& id);
    void toggleExpanded(const QString& id);

    // Approves or declines one row; broadcast posts go to their own endpoints.
    QCoro::Task<void> respondToItem(QString id, bool broadcast, bool approve);
    // The bulk flows: confirmation first where asked for, then one bulk call and a reload.
    QCoro::Task<void> approveAll();
    QCoro::Task<void> approveSelected();
    QCoro::Task<void> declineAll();
    QCoro::Task<void> approveGroup(PendingActionRows::EngagementGroup group);

Q_SIGNALS:
    void changed();
    void toastRequested(const QString& title, const QString& message, ToastVariant variant);

private:
    QCoro::Task<void> runBulk(QStringList ids, bool approve);
    [[nodiscard]] QCoro::Task<bool> confirmed(PendingActionRows::Confirmation confirmation);

    Environment m_env;
    QList<Json> m_items;
    bool m_hasMore = false;
    bool m_selectionMode = false;
    QStringList m_selectedIds;
    QSet<QString> m_expandedIds;
    QHash<QString, RowAction> m_rowActions;
    bool m_bulkBusy = false;
    std::optional<QString> m_approvingGroupKey;
};
