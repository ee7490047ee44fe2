#pragma once

#include "models/widget_action_queue.h"
#include "state/dashboard/home_card_requests.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QVBoxLayout;
class RecipientAsk;
class TextController;

// The action queue of one dashboard card: the drafted outreach the assistant lined up, each item
// sent, composed on another channel, edited, put off, dropped or given its missing recipient
// here, the bulk operators above the rows, and the notice of a passed-on action with its reopen.
//
// The card never edits the queue it is given; it keeps only what the user did, per item id, for
// as long as it lives: a sent or dropped item stays hidden until the service sends it with other
// content, a held one for good. Every step after a request first checks that the card still
// exists. Outside text is drawn as plain text.
class ActionQueueCard final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { idle, sending, sent };

    // A failed channel compose of one item.
    struct ComposeIssue {
        QString channel;
        QString message;
        // False: the option cannot work and is shown unavailable.
        bool retryable = true;
        // The channel the service proposed instead; its option is highlighted.
        std::optional<QString> fallbackChannel;
    };

    // "In an hour" ... "Next month", with their durations.
    struct HoldChoice {
        QString label;
        std::chrono::seconds duration;
    };
    [[nodiscard]] static QList<HoldChoice> holdChoices();

    // Dismissal delays after a send or approve, and after a bulk approve.
    static constexpr int kDismissMs = 900;
    static constexpr int kBulkDismissMs = 700;

    // `requests` sends what the user decides (none: every decision fails and says so).
    ActionQueueCard(ActionQueue queue, QColor accent,
                    std::function<void(const QString& route)> onOpenRoute = {},
                    std::shared_ptr<const HomeCardRequests> requests = {},
                    QWidget* parent = nullptr);
    ~ActionQueueCard() override;

    // A newer queue from the service: everything kept per id goes on applying; a new notice
    // resets the reopen state.
    void setQueue(ActionQueue queue);
    [[nodiscard]] const ActionQueue& queue() const { return m_queue; }

    // What is shown (tests and rows).
    [[nodiscard]] QList<ActionItem> visibleItems() const;
    [[nodiscard]] Phase phaseOf(const QString& id) const;
    [[nodiscard]] std::optional<QString> sendError(const QString& id) const;
    [[nodiscard]] std::optional<QString> holdError(const QString& id) const;
    [[nodiscard]] std::optional<QString> recipientNotice(const QString& id) const;
    [[nodiscard]] std::optional<ComposeIssue> composeIssue(const QString& id) const;
    [[nodiscard]] bool isBusy(const QString& id) const { return m_busy.contains(id); }
    [[nodiscard]] bool isHolding(const QString& id) const { return m_holding.contains(id); }
    [[nodiscard]] bool isEditing(const QString& id) const { return m_editing.contains(id); }
    [[nodiscard]] bool isExpanded(const QString& id) const { return m_expanded.contains(id); }
    [[nodiscard]] TextController* editController(const QString& id) const;
    [[nodiscard]] bool isReopening() const { return m_reopening; }
    [[nodiscard]] bool isReopened() const { return m_reopened; }
    [[nodiscard]] std::optional<QString> reopenError() const { return m_reopenError; }
    // The intervals of the dismissal timers still pending, in start order.
    [[nodiscard]] QList<int> pendingDismissals() const;
    // The bulk links as "label|count" in order.
    [[nodiscard]] QStringList bulkLinks() const;
    [[nodiscard]] bool isBulkApproving() const { return m_bulkInFlight; }
    // The row drawn for the item, or null.
    [[nodiscard]] QWidget* rowFor(const QString& id) const;
    [[nodiscard]] RecipientAsk* recipientAskFor(const QString& id) const;

    // The item operations the rows call.
    void toggleExpand(const QString& id);
    void openDetail(const QString& id);
    void connectChannel(const ActionItem& item);
    void toggleEdit(const ActionItem& item);
    QCoro::Task<void> sendDrafted(ActionItem item);
    // Asks first when the service will place a call, then sends.
    QCoro::Task<void> handleSendTap(ActionItem item);
    QCoro::Task<void> pickOption(ActionItem item, ActionOption option);
    QCoro::Task<void> holdItem(ActionItem item, std::chrono::seconds duration);
    QCoro::Task<void> cancelEffort(ActionItem item);
    QCoro::Task<void> supplyRecipient(ActionItem item, std::optional<QString> email,
                                      std::optional<QString> phone,
                                      std::optional<QString> adoptedFrom);
    QCoro::Task<void> approveLegacyItem(ActionItem item);
    QCoro::Task<void> reopenSuppressed(QString pendingActionId);
    // The bulk operators.
    QCoro::Task<void> confirmBulk(BulkOperator op);
    QCoro::Task<void> bulkApprove(QList<ActionItem> chosen);

private:
    [[nodiscard]] QList<ActionItem> effectiveItems() const;
    [[nodiscard]] std::optional<ActionItem> ownCopy(const QString& id) const;
    // Hides the item until its content changes: both the shown copy and the card's own copy.
    void dismiss(const ActionItem& shown);
    void clearItemState(const QString& id);
    void startDismissal(int ms, std::function<void()> fire);
    void dropEditor(const QString& id);
    void rebuild();
    [[nodiscard]] QWidget* legacyRow(const ActionItem& item);
    [[nodiscard]] QWidget* reconciledRow(const ActionItem& item);
    [[nodiscard]] QWidget* reconciledExpansion(const ActionItem& item, bool busy);
    [[nodiscard]] QWidget* suppressedState(const ActionQueueSuppression& notice);
    [[nodiscard]] QWidget* bulkLink(const BulkOperator& op, int count);
    [[nodiscard]] QWidget* recipientAsk(const ActionItem& item, const QString& missing, bool busy);

    ActionQueue m_queue;
    QColor m_accent;
    std::shared_ptr<const HomeCardRequests> m_requests;
    std::function<void(const QString&)> m_onOpenRoute;

    QHash<QString, QSet<QString>> m_dismissedHashes;
    QHash<QString, Phase> m_phases;
    QSet<QString> m_expanded;
    // The rows drawn open by the last redraw (their chevrons turn from there).
    QSet<QString> m_drawnExpanded;
    QList<QPointer<QTimer>> m_timers;
    QHash<QString, ActionItem> m_overrides;
    QHash<QString, std::optional<QString>> m_overrideSourceHashes;
    QSet<QString> m_busy;
    QHash<QString, ComposeIssue> m_composeIssues;
    QSet<QString> m_editing;
    QHash<QString, TextController*> m_editControllers;
    QHash<QString, QString> m_sendErrors;
    QSet<QString> m_holding;
    QSet<QString> m_held;
    QHash<QString, QString> m_holdErrors;
    QHash<QString, QString> m_recipientNotices;
    bool m_reopening = false;
    bool m_reopened = false;
    std::optional<QString> m_reopenError;
    std::optional<QString> m_suppressedId;
    bool m_bulkInFlight = false;

    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_content;
    QHash<QString, QPointer<QWidget>> m_rows;
    // Kept across redraws so a typed address survives.
    QHash<QString, QPointer<RecipientAsk>> m_asks;
    QStringList m_bulkLinks;
};
