#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A goal whose inferred category the user should confirm, read from one item of a commit
// reply's "categoryInferences".
struct PendingCategoryReview final {
    QString goalId;
    // Upper case.
    QString category;
    double confidence = 0;
    // Trimmed; "this Goal" when missing or blank.
    QString goalName;
    std::optional<QString> reasoning;

    // The reviews of a commit reply: its "categoryInferences" items that are objects whose
    // "needsConfirmation" is the literal true and that hold a text "goalId" and "category".
    // Items of any other shape are dropped; a reply without such a list gives none. Never throws.
    [[nodiscard]] static QList<PendingCategoryReview>
    listFromCommitReply(const nlohmann::ordered_json& reply);
};
