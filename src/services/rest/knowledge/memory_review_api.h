#pragma once

#include <QString>

#include <qcorotask.h>

#include <optional>

// Settles a memory capture that waits for the user's review as a pending action. Stateless;
// one shared constant instance. Failures reach the caller.
class MemoryReviewApi final {
public:
    [[nodiscard]] static const MemoryReviewApi& instance();

    // POST "/pending-actions/" + id + "/approve" with {} or, when the edited text is not blank,
    // {"editedPayload": {"captures": [{"content": the trimmed text}]}}.
    [[nodiscard]] QCoro::Task<void> approve(QString pendingActionId,
                                            std::optional<QString> editedText = std::nullopt) const;
    // POST "/pending-actions/" + id + "/reject" without a body.
    [[nodiscard]] QCoro::Task<void> reject(QString pendingActionId) const;

private:
    MemoryReviewApi() = default;
};
