#pragma once

#include "models/pending_category_review.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class StrategistRenderer;
class StyledTextLabel;

// Asks, one goal at a time and strictly in order, whether the category the service guessed is
// right, with the five categories as answers. A changed answer is saved on the goal at once
// (PATCH "/goals/{id}" {"category": ...}); confirming the guess sends nothing. After the last
// review succeeded onComplete is called, exactly once. A failed save keeps the review on screen
// with a note; the next answer clears it.
class CategoryReviewPanel final : public QWidget {
    Q_OBJECT
public:
    // Saves `category` on the goal; a thrown error is a failed save.
    using Save = std::function<QCoro::Task<void>(QString goalId, QString category)>;

    // `reviews` must not be empty. An empty save uses GoalService::updateGoal.
    CategoryReviewPanel(QList<PendingCategoryReview> reviews, std::function<void()> onComplete,
                        Save save = {}, QWidget* parent = nullptr);

    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] std::optional<QString> errorText() const { return m_error; }
    [[nodiscard]] StrategistRenderer* renderer() const { return m_renderer; }

    // Answers the current review with the category at `position` (0 to 4; others ignored).
    void answer(int position);

private:
    QCoro::Task<void> resolve(QString category);
    void refresh();

    QList<PendingCategoryReview> m_reviews;
    std::function<void()> m_onComplete;
    Save m_save;
    int m_index = 0;
    bool m_busy = false;
    bool m_completed = false;
    std::optional<QString> m_error;
    StrategistRenderer* m_renderer = nullptr;
    QWidget* m_note = nullptr;
    StyledTextLabel* m_noteText = nullptr;
};
