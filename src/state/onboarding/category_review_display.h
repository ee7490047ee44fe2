#pragma once

#include "models/pending_category_review.h"
#include "state/strategist/strategist_display.h"

#include <QString>
#include <QStringList>

// The category question of one pending review, as the review panel asks it.
namespace CategoryReviewDisplay {

// "GROWTH", "VIGILANCE", "RESPONSE", "REPORTING", "INTEL", in this order.
[[nodiscard]] const QStringList& categories();
// The option labels in the same order.
[[nodiscard]] QStringList labels();
// The review's category's position, 0 when it is not one of the five.
[[nodiscard]] int defaultIndex(const PendingCategoryReview& review);
// The reasoning shown, the fallback naming the rounded confidence when the review has none.
[[nodiscard]] QString reasoning(const PendingCategoryReview& review);

// The question of review `index` of `count`, without its callbacks.
[[nodiscard]] QuestionCardDisplay question(const PendingCategoryReview& review, int index,
                                           int count, bool busy);

} // namespace CategoryReviewDisplay
