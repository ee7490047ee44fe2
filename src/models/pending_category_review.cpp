#include "models/pending_category_review.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

std::optional<PendingCategoryReview> pendingReviewFrom(const nlohmann::ordered_json& item)
{
    if (!JsonRead::trueOnlyFlag(item, "needsConfirmation")) {
        return std::nullopt;
    }
    const std::optional<QString> goalId = JsonRead::lenientText(item, "goalId");
    const std::optional<QString> category = JsonRead::lenientText(item, "category");
    if (!goalId || !category) {
        return std::nullopt;
    }
    PendingCategoryReview review;
    review.goalId = *goalId;
    review.category = category->toUpper();
    const auto* confidence = JsonRead::find(item, "confidence");
    review.confidence = confidence && confidence->is_number() ? confidence->get<double>() : 0.0;
    const QString name = JsonRead::lenientText(item, "goalName").value_or(QString()).trimmed();
    review.goalName = name.isEmpty() ? QStringLiteral("this Goal") : name;
    review.reasoning = JsonRead::lenientText(item, "reasoning");
    return review;
}

} // namespace

QList<PendingCategoryReview>
PendingCategoryReview::listFromCommitReply(const nlohmann::ordered_json& reply)
{
    QList<PendingCategoryReview> reviews;
    if (!reply.is_object()) {
        return reviews;
    }
    const auto found = reply.find("categoryInferences");
    if (found == reply.end() || !found->is_array()) {
        return reviews;
    }
    for (const auto& item : *found) {
        if (!item.is_object()) {
            continue;
        }
        if (auto review = pendingReviewFrom(item)) {
            reviews.append(*review);
        }
    }
    return reviews;
}
