#include "services/rest/pending_actions/broadcast_activity_api.h"

#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kBroadcastActivity{lcContent, "BroadcastActivity"};

bool broadcastSucceeded(const Json& body)
{
    return body.is_object() &&
           (JsonRead::lenientText(body, "status") == QStringLiteral("success") ||
            JsonRead::trueOnlyFlag(body, "success"));
}

const char* broadcastKind(const Json& value)
{
    return value.type_name();
}

// The keys of an object, for the diagnostics: never its values.
QString broadcastKeys(const Json& value)
{
    QStringList keys;
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            keys.append(QString::fromStdString(key));
        }
    }
    return keys.join(QStringLiteral(", "));
}

BroadcastActivityReply broadcastReadPage(const Json& body)
{
    consolePrint(lcContent(), QStringLiteral("[BroadcastActivity] Response type: ") +
                                  QString::fromLatin1(broadcastKind(body)) +
                                  QStringLiteral(", keys: ") + broadcastKeys(body));
    if (!broadcastSucceeded(body)) {
        throw std::runtime_error("Failed to load broadcasts");
    }
    BroadcastActivityReply page;
    const Json* data = JsonRead::find(body, "data");
    if (data && data->is_object()) {
        if (const Json* items = JsonRead::find(*data, "items"); items && items->is_array()) {
            for (const Json& item : *items) {
                if (item.is_object()) {
                    page.items.append(item);
                }
            }
        }
        if (const Json* pagination = JsonRead::lenientObject(*data, "pagination")) {
            if (const Json* total = JsonRead::find(*pagination, "totalPages")) {
                if (!total->is_number_integer()) {
                    throw std::runtime_error("totalPages is not a whole number");
                }
                page.totalPages = int(std::clamp<qint64>(total->get<qint64>(), 0, 1 << 20));
            }
        }
    }
    consolePrint(lcContent(), QStringLiteral("[BroadcastActivity] Extracted ") +
                                  QString::number(page.items.size()) +
                                  QStringLiteral(" items of ") + QString::number(page.totalPages) +
                                  QStringLiteral(" pages") +
                                  (page.items.isEmpty() ? QString()
                                                        : QStringLiteral(", first item keys: ") +
                                                              broadcastKeys(page.items.first())));
    return page;
}

std::optional<Json> broadcastReadSaga(const Json& body)
{
    if (!broadcastSucceeded(body)) {
        throw std::runtime_error("Failed to load broadcast details");
    }
    const Json* data = JsonRead::find(body, "data");
    if (!data) {
        return std::nullopt;
    }
    if (!data->is_object() || !JsonRead::nestsWithin(*data)) {
        throw std::runtime_error("Failed to load broadcast details");
    }
    return *data;
}

} // namespace

QCoro::Task<BroadcastActivityReply> BroadcastActivityApi::fetchPage(int page, QString status) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/broadcast/activity"));
    request.query = {{QStringLiteral("page"), QString::number(page)},
                     {QStringLiteral("limit"), QString::number(kPageSize)}};
    if (status != QStringLiteral("ALL")) {
        request.query.append({QStringLiteral("status"), status});
    }
    return RestCall::json(kBroadcastActivity.failed(QStringLiteral("fetchPage")),
                          std::move(request), broadcastReadPage);
}

QCoro::Task<std::optional<nlohmann::ordered_json>>
BroadcastActivityApi::fetchSaga(QString sagaId) const
{
    auto call = RestCall::json(
        kBroadcastActivity.failed("fetchSaga", sagaId),
        [sagaId] {
            return HttpRequest::get(QStringLiteral("/broadcast/saga/") +
                                    RepositoryConventions::pathSegment(sagaId));
        },
        broadcastReadSaga);
    co_return co_await std::move(call);
}
