#pragma once

#include "services/net/http_response.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

// The calls of the pending queue, its review list and the detail page's recipients and
// decision-draft decisions, all on the API host through the shared HTTP client (its own error
// toasts apply). Every id becomes one percent-encoded path segment.
namespace PendingQueueApi {

using Json = nlohmann::ordered_json;

struct ListQuery {
    QString status;
    int page = 1;
    int limit = 50;
    QStringList actionTypes;
    QStringList excludedActionTypes;
};

// One page of the queue as the service sent it.
struct ListPage {
    QList<Json> items;
    qint64 totalPages = 1;
};

// GET "/pending-actions" with "status", "page", "limit" and, when not empty, "actionType" and
// "excludeActionType" (each list joined by ","). The reply body as decoded.
[[nodiscard]] QCoro::Task<Json> list(ListQuery query);
// The page of an accepted body ("status" "success" or "success" true): the object entries of
// "data"."items" and "data"."pagination"."totalPages" (1 when absent or null). Nothing for any
// other body. Throws JsonReadError for a "totalPages" that is present and not an integer.
[[nodiscard]] std::optional<ListPage> pageOf(const Json& body);

// The decision of one row, without a body: "/broadcast/pending-actions/<id>/approve" (or
// "/reject") for a broadcast post, "/pending-actions/<id>/approve" (or "/reject") otherwise.
[[nodiscard]] QCoro::Task<HttpResponse> decideRow(QString id, bool broadcast, bool approve);

// POST "/pending-actions/bulk-approve" or "/bulk-reject" with {"pendingActionIds": ids}.
[[nodiscard]] QCoro::Task<HttpResponse> bulk(QStringList ids, bool approve);

// GET "/pending-actions/<id>/recipients-summary": the body as decoded.
[[nodiscard]] QCoro::Task<Json> recipientsSummary(QString id);
// POST "/pending-actions/<id>/approve-all" with {"recipientsHash"} when the hash is not empty,
// else {}.
[[nodiscard]] QCoro::Task<HttpResponse> approveAllRecipients(QString id, QString hash);
// POST "/pending-actions/<id>/approve-recipients" with {"recipientIds": ids}.
[[nodiscard]] QCoro::Task<HttpResponse> approveRecipients(QString id, QStringList ids);

// POST "/pending-actions/<id>/approve" with {"chosenChannel"} when the channel is not empty,
// else {}.
[[nodiscard]] QCoro::Task<HttpResponse> approveDecisionDraft(QString id, QString chosenChannel);

} // namespace PendingQueueApi
