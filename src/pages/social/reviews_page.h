#pragma once

#include "state/social/review_controllers.h"
#include "widgets/chat/contextual_list_view.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class LazyListView;
class ScreenFrame;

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
    // The list of the loaded reviews while it shows.
    [[nodiscard]] LazyListView* list() const;
    [[nodiscard]] ContextualListView* snapshotView() const { return m_snapshot; }
    // "/reviews/<provider>/<review id encoded>".
    [[nodiscard]] static QString locationOf(const Review& review);
    void openReview(const Review& review);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    [[nodiscard]] LazyListView* buildList();
    void fillList();
    [[nodiscard]] QWidget* buildFilters();
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] ContextualListView::Inputs snapshotInputs() const;

    std::unique_ptr<ReviewsListController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    ContextualListView* m_snapshot = nullptr;
    QWidget* m_filterSlot = nullptr;
    // The list of the content phase, while it is shown.
    QPointer<LazyListView> m_list;
    int m_shownRows = 0;
    bool m_opened = false;
};
