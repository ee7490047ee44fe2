#pragma once

#include "models/paginated_response.h"
#include "models/pagination_meta.h"
#include "models/pagination_params.h"
#include "services/net/http_request.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

class DioClient;
class DioException;
class QLoggingCategory;

// What every REST repository shares: the five reply rules, the two ways of reading a page, the
// empty page, the page query, path segments made from ids, and the one diagnostic line of a
// failed operation.
//
// Reply rules take the decoded body (HttpResponse::data(); null when the reply had none). A
// reading failure throws JsonReadError (or RepositoryException where noted); operations handle
// it in the same place as a transport error.
class RepositoryConventions final {
public:
    using Json = nlohmann::ordered_json;
    using Query = QList<std::pair<QString, QString>>;

    RepositoryConventions() = delete;

    // Status envelope: a success when a body is present and its "status" is the text
    // "success"; the payload is the value under "data" (null when absent). No body is no
    // success. A body that is not an object is a reading failure.
    [[nodiscard]] static std::optional<Json> statusEnvelope(const Json& body);

    // Success flag: as statusEnvelope, with "success" equal to the JSON value true.
    [[nodiscard]] static std::optional<Json> successFlag(const Json& body);

    // Lenient envelope: no body reads as {}; another body that is not an object is a reading
    // failure. A success when "success" is true, or "status" is "success", or "data" is not
    // null; the payload is "data" when not null, else the body itself.
    [[nodiscard]] static std::optional<Json> lenientEnvelope(const Json& body);

    enum class OkStatuses {
        // "ok" or "success".
        okOrSuccess,
        // "ok" only (input streams).
        okOnly,
    };
    // Ok envelope: a success when the body is an object whose "status" is one of the accepted
    // texts; anything else (no body, a list, a text) is no success. On success the value
    // under "data" must be an object, else a reading failure.
    [[nodiscard]] static std::optional<Json>
    okEnvelope(const Json& body, OkStatuses accepted = OkStatuses::okOrSuccess);

    // Unwrapped payload: never fails. The object under "data", else the body when it is an
    // object, else {}.
    [[nodiscard]] static Json unwrappedPayload(const Json& body);

    // No items; page and limit of the request; total 0, no pages, no next or previous page;
    // no metadata.
    template <class T>
    [[nodiscard]] static PaginatedResponse<T> emptyPage(const PaginationParams& request)
    {
        return PaginatedResponse<T>({}, PaginationMeta({
                                            .page = request.page,
                                            .limit = request.limit,
                                            .total = 0,
                                            .totalPages = 0,
                                            .hasNext = false,
                                            .hasPrevious = false,
                                        }));
    }

    // A page read from a whole reply body through PaginatedResponse::extractData (contacts and
    // contact lists), each item with T::fromJson.
    template <class T>
    [[nodiscard]] static PaginatedResponse<T> extractedPage(const Json& body,
                                                            const PaginationParams& request)
    {
        return PaginatedResponse<T>::fromJson(PaginatedResponse<T>::extractData(body, request),
                                              [](const Json& item) { return T::fromJson(item); });
    }

    // A page read from the object under "data" directly (the payload of an envelope); a
    // payload that is not an object is a reading failure.
    template <class T> [[nodiscard]] static PaginatedResponse<T> directPage(const Json& payload)
    {
        requireObject(payload, "data");
        return PaginatedResponse<T>::fromJson(payload,
                                              [](const Json& item) { return T::fromJson(item); });
    }

    // "page" and "limit" as decimal text, then "search" when given and not empty (sent as
    // given, blanks included).
    [[nodiscard]] static Query pageQuery(const PaginationParams& request,
                                         const std::optional<QString>& search = std::nullopt);

    // One path segment made from an id: every character outside the unreserved set is
    // percent-encoded ("a/b c" -> "a%2Fb%20c"). An empty id, "." or ".." throws
    // RepositoryException before anything is sent: QUrl decodes an encoded dot again, and such
    // a segment would move the request to another path.
    [[nodiscard]] static QString pathSegment(const QString& id);

    // Sends a request whose reply body is not read: any 2xx reply completes, also one whose
    // body does not decode. Every other failure reaches the caller unchanged.
    [[nodiscard]] static QCoro::Task<void> sendIgnoringBody(DioClient& client, HttpRequest request);
    // Whether error is only a 2xx reply whose body did not decode.
    [[nodiscard]] static bool isAnsweredSuccess(const DioException& error);

    // The text form of a caught error in a diagnostic line: DioException's own text,
    // "Exception: <message>" for RepositoryException, the reason of a JsonReadError.
    [[nodiscard]] static QString errorText(const std::exception& error);

    // Writes the operation's one diagnostic line to the console, on category:
    // "[" + tag + "] " + text + ": " + errorText(error).
    static void logFailure(const QLoggingCategory& category, const QString& tag,
                           const QString& text, const std::exception& error);

    // Throws a type error naming key unless value is an object.
    static void requireObject(const Json& value, const char* key);
};
