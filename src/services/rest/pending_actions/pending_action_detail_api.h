#pragma once

#include "services/net/dio_exception.h"
#include "services/net/http_response.h"

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <exception>
#include <optional>

// The calls of the pending action detail page, all on the API host through the shared HTTP
// client (its own error handling applies). Every id becomes one percent-encoded path segment.
namespace PendingActionDetailApi {

using Json = nlohmann::ordered_json;

// GET "/broadcast/pending-actions/<id>": the reply body as decoded.
[[nodiscard]] QCoro::Task<Json> load(QString id);
// The record of an accepted load body ("status" "success" or "success" true): "data" when it
// is an object, else {"data": data}. Nothing for any other body.
[[nodiscard]] std::optional<Json> recordOf(const Json& body);

// POST "/broadcast/pending-actions/<id>/approve" without a body.
[[nodiscard]] QCoro::Task<HttpResponse> approveBroadcast(QString id);
// The same with {"manuallyPosted": true, "postedAt": postedAt}.
[[nodiscard]] QCoro::Task<HttpResponse> markBroadcastPosted(QString id, QString postedAt);
// POST "/broadcast/pending-actions/<id>/reject" with {"reason"} when the trimmed reason is not
// empty, else {}.
[[nodiscard]] QCoro::Task<HttpResponse> rejectBroadcast(QString id, QString reason);
// POST "/pending-actions/<id>/approve" with {"draftText"} when the trimmed draft is not empty,
// else {}.
[[nodiscard]] QCoro::Task<HttpResponse> approve(QString id, QString draftText);
// POST "/pending-actions/<id>/reject" with {"reason"} when the trimmed reason is not empty.
[[nodiscard]] QCoro::Task<HttpResponse> reject(QString id, QString reason);
// POST "/pending-actions/<id>/regenerate-draft" with {"guidance"} when given and not blank.
[[nodiscard]] QCoro::Task<HttpResponse> regenerateDraft(QString id,
                                                        std::optional<QString> guidance);

// The trimmed "message" of a failed call's JSON object body, when it is non-blank text.
[[nodiscard]] std::optional<QString> serverErrorMessage(std::exception_ptr error);
[[nodiscard]] std::optional<QString> messageOf(const Json& body);
// The trimmed text form of "operatorMessage" of a JSON object body; nothing when empty.
[[nodiscard]] std::optional<QString> operatorMessageOf(const Json& body);
// What a diagnostic line may say of a reply body: the keys of an object ("{keys: a, b}") or
// its JSON type, never its values, which may carry personal text.
[[nodiscard]] QString bodyShapeForLog(const Json& body);

// Downloads `url` into a new file directly inside `folder` named `fileName` (a taken name gets
// " (1)" and so on; see DownloadFileNames). The client sends the session token only when the
// address is one of the service's hosts. Returns the path written; throws std::runtime_error
// for an unsafe name or a file that cannot be made, DioException for a failed transfer. A
// failed transfer leaves no file behind.
[[nodiscard]] QCoro::Task<QString> download(QUrl url, QString folder, QString fileName);

} // namespace PendingActionDetailApi
