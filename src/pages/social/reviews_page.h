#pragma once

#include "state/social/review_controllers.h"
#include "widgets/chat/contextual_list_view.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class LazyListView;

// The customer reviews of the connected review sources, twenty at a time, filtered by reply
// state, provider and rating within the current subject; a row opens the review. Publishes the
// loaded rows as "reviews.list".
class ReviewsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Taken over.
        std::unique_ptr<ReviewsListController> controller;
        ContextualListView::Lookup screenContext;
        std::function<void(const QString& location)> open;
    };

    explicit ReviewsPage(Environment environment, QWidget* parent = nullptr);
    ~ReviewsPage() override;

    [[nodiscard]] ReviewsListController& controller() const { return *m_controller; }
    [[nodiscard]] LazyListView* list() const { return m_list; }
    [[nodiscard]] ContextualListView* snapshotView() const { return m_snapshot; }
    // "/reviews/<provider>/<review id encoded>".
    [[nodiscard]] static QString locationOf(const Review& review);
    void openReview(const Review& review);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    [[nodiscard]] QWidget* buildFilters();
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] ContextualListView::Inputs snapshotInputs() const;

    std::unique_ptr<ReviewsListController> m_controller;
    Environment m_env;
    ContextualListView* m_snapshot = nullptr;
    QWidget* m_filterSlot = nullptr;
    LazyListView* m_list = nullptr;
    int m_shownRows = -1;
    bool m_opened = false;
};
