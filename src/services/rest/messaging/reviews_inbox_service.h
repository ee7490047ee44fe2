#pragma once

#include "models/email_thread.h"
#include "models/review.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

// A cursor page of reviews.
struct ReviewsCursorPage {
    QList<Review> items;
    std::optional<QString> nextCursor;
    qint64 totalApprox = 0;
};

// The reviews that outside sources hold about the user's business, a cursor page at a time.
// Never raises: every failure is logged ("[ReviewsService] ...") and gives the neutral result.
class ReviewsService final {
public:
    ReviewsService() = delete;

    // GET "/reviews" with "state", "limit" 20, then "provider", "rating", "subjectId" and
    // "cursor" when given and not empty.
    [[nodiscard]] static QCoro::Task<ReviewsCursorPage>
    listReviews(std::optional<QString> provider, std::optional<int> rating, QString state,
                std::optional<QString> subjectId, std::optional<QString> cursor = std::nullopt);
    // GET "/reviews/" + provider + "/" + review id, each one encoded segment.
    [[nodiscard]] static QCoro::Task<std::optional<Review>> getReview(QString provider,
                                                                      QString reviewId);
};

// A cursor page of e-mail threads.
struct EmailThreadsPage {
    // Days of mail the service keeps.
    qint64 hotWindowDays = 30;
    QList<EmailThread> items;
    std::optional<QString> nextCursor;
};

// The e-mail threads of the user's connected mail accounts. Never raises: every failure is
// logged ("[InboxService] ...") and gives the neutral result.
class InboxService final {
public:
    InboxService() = delete;

    // GET "/inbox/threads" with "limit" 30, then "provider", "classification" and "cursor" when
    // given and not empty.
    [[nodiscard]] static QCoro::Task<EmailThreadsPage>
    listThreads(std::optional<QString> classification, std::optional<QString> provider,
                std::optional<QString> cursor = std::nullopt);
    // GET "/inbox/threads/" + the key as one encoded segment.
    [[nodiscard]] static QCoro::Task<std::optional<EmailThreadDetail>> getThread(QString threadKey);
};
