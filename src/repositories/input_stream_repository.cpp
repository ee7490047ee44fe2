#include "repositories/input_stream_repository.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kInputStreamRepository{lcConnectors, "InputStreamRepository"};
const QString kPath = QStringLiteral("/bios/input-streams");

InputStreamListResult inputStreamsOf(const Json& body)
{
    InputStreamListResult result;
    // A "data" that is not an object makes the reply no success rather than a failure.
    if (!JsonRead::lenientObject(body, "data")) {
        return result;
    }
    const std::optional<Json> payload =
        Conventions::okEnvelope(body, Conventions::OkStatuses::okOnly);
    if (!payload) {
        return result;
    }
    JsonRead::readNested("data", [&] {
        if (const Json* items = JsonRead::find(*payload, "items"); items && !items->is_array()) {
            throw JsonReadError(
                JsonReadError::Kind::Type, QStringLiteral("items"),
                QStringLiteral("expected a list, found %1").arg(JsonRead::typeName(*items)));
        }
        JsonRead::forEachObject(*payload, "items", [&](const Json& element) {
            result.rows.append(InputStreamRow::fromJson(element));
        });
        result.total = JsonRead::truncatedNumber(*payload, "total").value_or(result.rows.size());
    });
    return result;
}

} // namespace

QCoro::Task<InputStreamListResult>
InputStreamRepository::listStreams(std::optional<QString> provider, QString statusFilter) const
{
    HttpRequest request = HttpRequest::get(kPath);
    // A null text would go out as "status" without "="; an empty one is "status=".
    request.query = {
        {QStringLiteral("status"), statusFilter.isNull() ? QStringLiteral("") : statusFilter},
        {QStringLiteral("limit"), QString::number(kListLimit)},
        {QStringLiteral("offset"), QStringLiteral("0")}};
    if (provider && !provider->isEmpty()) {
        request.query.append({QStringLiteral("provider"), *provider});
    }
    return RestCall::json(kInputStreamRepository.repository(QStringLiteral("list failed")),
                          std::move(request), inputStreamsOf);
}

QCoro::Task<bool> InputStreamRepository::patchStream(QString id,
                                                     std::optional<InputStreamRowStatus> status,
                                                     std::optional<qint64> cadenceMinutes) const
{
    Json body = Json::object();
    if (status) {
        body["status"] = JsonWrite::text(inputStreamRowStatusWire(*status));
    }
    if (cadenceMinutes) {
        body["cadenceMinutes"] = *cadenceMinutes;
    }
    const RestCall::FailureLine failure = kInputStreamRepository.repository(
        QStringLiteral("patch ") + id + QStringLiteral(" failed"));
    // Nothing to change sends nothing; an id that is no usable segment still fails.
    if (body.empty()) {
        return RestCall::orElse(RestCall::guarded(failure,
                                                  [id]() -> QCoro::Task<bool> {
                                                      (void)Conventions::pathSegment(id);
                                                      co_return true;
                                                  }),
                                false);
    }
    return RestCall::succeeded(RestCall::send(failure, [id, body = std::move(body)] {
        return HttpRequest::patch(kPath + u'/' + Conventions::pathSegment(id), body);
    }));
}

QCoro::Task<HttpResponse> InputStreamRepository::updateCadence(QString id,
                                                               qint64 cadenceMinutes) const
{
    const QString path = kPath + u'/' + Conventions::pathSegment(id);
    Json body = Json::object();
    body["cadenceMinutes"] = cadenceMinutes;
    co_return co_await DioClient::instance().request(HttpRequest::patch(path, std::move(body)));
}

QCoro::Task<bool> InputStreamRepository::pauseStream(QString id) const
{
    co_return co_await patchStream(std::move(id), InputStreamRowStatus::paused);
}

QCoro::Task<bool> InputStreamRepository::resumeStream(QString id) const
{
    co_return co_await patchStream(std::move(id), InputStreamRowStatus::active);
}

QCoro::Task<bool> InputStreamRepository::archiveStream(QString id) const
{
    co_return co_await patchStream(std::move(id), InputStreamRowStatus::archived);
}
