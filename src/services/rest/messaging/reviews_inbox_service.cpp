#include "services/rest/messaging/reviews_inbox_service.h"

#include "services/net/dio_exception.h"
#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

void reviewsInboxAddIfGiven(HttpRequest& request, const char* key,
                            const std::optional<QString>& value)
{
    if (value && !value->isEmpty()) {
        request.query.append({QString::fromLatin1(key), *value});
    }
}

// "failed: <message>" for an HTTP error, "error: <error>" for any other.
QString reviewsInboxFailureTail(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DioException& error) {
        return QStringLiteral(" failed: ") + error.message();
    } catch (...) {
    }
    return QStringLiteral(" error: ") + RestCall::plainText(failure);
}

constexpr RestCall::Origin kReviewsService{lcContent, "ReviewsService"};
constexpr RestCall::Origin kInboxService{lcContent, "InboxService"};

ReviewsCursorPage reviewsPageOf(const Json& body)
{
    ReviewsCursorPage page;
    if (body.is_object()) {
        const Json* items = JsonRead::find(body, "items");
        page.items = DomainReply::records<Review>(DomainReply::objectsOf(items ? *items : Json()));
        const Json* next = JsonRead::find(body, "nextCursor");
        const std::optional<QString> nextText =
            next ? JsonRead::boundedTextForm(*next) : std::nullopt;
        page.nextCursor = nextText && !nextText->isEmpty() ? nextText : std::nullopt;
        const Json* total = JsonRead::find(body, "totalApprox");
        std::optional<qint64> approx;
        if (total && total->is_number_integer()) {
            approx = total->get<qint64>();
        } else if (total && total->is_string()) {
            bool ok = false;
            const qint64 value = QString::fromStdString(total->get<std::string>()).toLongLong(&ok);
            if (ok) {
                approx = value;
            }
        }
        page.totalApprox = approx.value_or(page.items.size());
    }
    return page;
}

EmailThreadsPage emailThreadsOf(const Json& reply)
{
    EmailThreadsPage page;
    // The page is the body itself, or the page object of the older envelope under "data".
    const Json* enveloped =
        JsonRead::find(reply, "items") ? nullptr : DomainReply::dataObject(reply);
    const Json& body = enveloped ? *enveloped : reply;
    if (body.is_object()) {
        const Json* items = JsonRead::find(body, "items");
        page.items =
            DomainReply::records<EmailThread>(DomainReply::objectsOf(items ? *items : Json()));
        page.nextCursor = JsonRead::optionalText(body, "nextCursor");
        page.hotWindowDays = JsonRead::truncatedNumber(body, "hotWindowDays").value_or(30);
    }
    return page;
}

// T::fromJson of an object body; none for any other.
template <class T> std::optional<T> reviewsInboxRecord(const Json& body)
{
    if (body.is_object()) {
        return T::fromJson(body);
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<ReviewsCursorPage> ReviewsService::listReviews(std::optional<QString> provider,
                                                           std::optional<int> rating, QString state,
                                                           std::optional<QString> subjectId,
                                                           std::optional<QString> cursor)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/reviews"));
    request.query = {{QStringLiteral("state"), state},
                     {QStringLiteral("limit"), QStringLiteral("20")}};
    reviewsInboxAddIfGiven(request, "provider", provider);
    if (rating) {
        request.query.append({QStringLiteral("rating"), QString::number(*rating)});
    }
    reviewsInboxAddIfGiven(request, "subjectId", subjectId);
    reviewsInboxAddIfGiven(request, "cursor", cursor);
    return RestCall::orElse(
        RestCall::json(kReviewsService.line(QStringLiteral("listReviews"), reviewsInboxFailureTail),
                       std::move(request), reviewsPageOf),
        ReviewsCursorPage{});
}

QCoro::Task<std::optional<Review>> ReviewsService::getReview(QString provider, QString reviewId)
{
    return RestCall::orElse(
        RestCall::json(
            kReviewsService.line(QStringLiteral("getReview(") + provider + QStringLiteral(", ") +
                                     reviewId + QLatin1Char(')'),
                                 reviewsInboxFailureTail),
            [provider, reviewId] {
                return HttpRequest::get(
                    QStringLiteral("/reviews/") + RepositoryConventions::pathSegment(provider) +
                    QLatin1Char('/') + RepositoryConventions::pathSegment(reviewId));
            },
            reviewsInboxRecord<Review>),
        std::nullopt);
}

QCoro::Task<EmailThreadsPage> InboxService::listThreads(std::optional<QString> classification,
                                                        std::optional<QString> provider,
                                                        std::optional<QString> cursor)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/inbox/threads"));
    request.query = {{QStringLiteral("limit"), QStringLiteral("30")}};
    reviewsInboxAddIfGiven(request, "provider", provider);
    reviewsInboxAddIfGiven(request, "classification", classification);
    reviewsInboxAddIfGiven(request, "cursor", cursor);
    return RestCall::orElse(RestCall::json(kInboxService.failed(QStringLiteral("listThreads")),
                                           std::move(request), emailThreadsOf),
                            EmailThreadsPage{});
}

QCoro::Task<std::optional<EmailThreadDetail>> InboxService::getThread(QString threadKey)
{
    return RestCall::orElse(RestCall::json(
                                kInboxService.failed(QStringLiteral("getThread")),
                                [threadKey] {
                                    return HttpRequest::get(
                                        QStringLiteral("/inbox/threads/") +
                                        RepositoryConventions::pathSegment(threadKey));
                                },
                                reviewsInboxRecord<EmailThreadDetail>),
                            std::nullopt);
}
