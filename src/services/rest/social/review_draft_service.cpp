#include "services/rest/social/review_draft_service.h"

#include "services/net/http_request.h"
#include "services/net/rest_call.h"
#include "utils/log_categories.h"

#include <QUrl>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr RestCall::Origin kReviewDrafts{lcActions, "ReviewDraftService"};

QString draftActionPath(const QString& id, const QString& tail)
{
    return u"/pending-actions/"_s + QString::fromLatin1(QUrl::toPercentEncoding(id)) + tail;
}

} // namespace

QCoro::Task<void> ReviewDraftService::approve(QString pendingActionId, QString draftText)
{
    const nlohmann::ordered_json body{{"draftText", draftText.toStdString()}};
    auto call =
        RestCall::send(kReviewDrafts.failed("approve", pendingActionId),
                       HttpRequest::post(draftActionPath(pendingActionId, u"/approve"_s), body));
    co_await std::move(call);
}

QCoro::Task<void> ReviewDraftService::skip(QString pendingActionId)
{
    const nlohmann::ordered_json body{{"rejectionReason", "operator_skip"}};
    auto call =
        RestCall::send(kReviewDrafts.failed("skip", pendingActionId),
                       HttpRequest::post(draftActionPath(pendingActionId, u"/reject"_s), body));
    co_await std::move(call);
}

QCoro::Task<void> ReviewDraftService::regenerate(QString pendingActionId)
{
    auto call =
        RestCall::send(kReviewDrafts.failed("regenerate", pendingActionId),
                       HttpRequest::post(draftActionPath(pendingActionId, u"/regenerate-draft"_s),
                                         nlohmann::ordered_json::object()));
    co_await std::move(call);
}
