#pragma once

#include "models/pending_action_rows.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>
#include <memory>

class LazyListView;
class PendingReviewListController;
class QVBoxLayout;

// The pending actions of a queue as cards the user can decide without opening them: one card
// per action, and one card per social post gathering the drafted replies to its comments as
// threaded rows. Time-critical rows first, then the newest. "Select" switches to picking rows
// for the bulk bar. Rows are built lazily; the last row, while more pages exist, asks the host
// for the next page.
class PendingActionReviewList final : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    struct Inputs {
        QList<Json> items;
        bool hasMore = false;
        // Reloads the queue from its first page.
        std::function<QCoro::Task<void>()> onRefresh;
        // A row was approved or declined: the host drops the item.
        std::function<void(const QString& id)> onRemoved;
        std::function<void()> onLoadMore;
        // Opens an in-app route (default: NavigationSink::push).
        std::function<void(const QString& location)> push;
        // Hands a web address to the system (default: QDesktopServices).
        std::function<bool(const QUrl& url)> openExternal;
    };

    explicit PendingActionReviewList(Inputs inputs, QWidget* parent = nullptr);
    ~PendingActionReviewList() override;

    // The host's new items after a load, a removal or a search; selection, expansion and calls
    // in flight carry over by id.
    void setItems(QList<Json> items, bool hasMore);

    [[nodiscard]] PendingReviewListController& controller() const { return *m_controller; }
    [[nodiscard]] LazyListView* listView() const { return m_list; }
    [[nodiscard]] const QList<PendingActionRows::ReviewRow>& rows() const { return m_rows; }

private:
    void refresh();
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] QWidget* buildCard(const Json& record);
    [[nodiscard]] QWidget* buildGroupCard(const PendingActionRows::EngagementGroup& group);
    [[nodiscard]] QWidget* buildThreadedRow(const Json& record, int position);
    [[nodiscard]] QWidget* buildBulkBar();
    [[nodiscard]] QWidget* buildDecisionButtons(const Json& record, bool broadcast);
    void tapRow(const QString& id);
    void openDetail(const QString& id);

    Inputs m_inputs;
    std::unique_ptr<PendingReviewListController> m_controller;
    QList<PendingActionRows::ReviewRow> m_rows;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_selectRow = nullptr;
    LazyListView* m_list = nullptr;
    QWidget* m_bulkBar = nullptr;
};
