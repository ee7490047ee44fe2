#pragma once

#include "state/pending_queue_controller.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class LazyListView;
class PendingActionReviewList;
class QStackedWidget;

// The paged queue of pending actions of one scope, as the approvals and amplify pages show it:
// loading, an error with "Try again", the review list of the loaded items that match the
// host's search, or the empty state (its own texts, or "Nothing matches your search"). A host
// gives each scope its own view (the scope's key is its identity).
class PendingQueueView final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PendingQueueScope scope;
        QString emptyTitle;
        QString emptyMessage;
        QString searchQuery;
        std::function<void(const QString& location)> push;
        std::function<bool(const QUrl& url)> openExternal;
    };

    explicit PendingQueueView(Inputs inputs, QWidget* parent = nullptr);
    ~PendingQueueView() override;

    // Filters the loaded items; sends nothing.
    void setSearchQuery(const QString& query);

    [[nodiscard]] PendingQueueController& controller() const { return *m_controller; }
    [[nodiscard]] PendingActionReviewList* reviewList() const { return m_list; }
    // The page now shown: the loading indicator, the error, the review list or the empty state.
    [[nodiscard]] QWidget* currentState() const;

private:
    void rebuild();
    [[nodiscard]] QWidget* messageState(const QString& title, const QString& message,
                                        bool withRetry);

    Inputs m_inputs;
    std::unique_ptr<PendingQueueController> m_controller;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
    PendingActionReviewList* m_list = nullptr;
    LazyListView* m_empty = nullptr;
    QString m_emptyTitle;
    QString m_emptyMessage;
};
