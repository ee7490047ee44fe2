#include "repositories/input_stream_repository.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kInputStreamRepositoryTag = QStringLiteral("InputStreamRepository");
const QString kPath = QStringLiteral("/bios/input-streams");

} // namespace

QCoro::Task<InputStreamListResult>
InputStreamRepository::listStreams(std::optional<QString> provider, QString statusFilter) const
{
    try {
        HttpRequest request = HttpRequest::get(kPath);
        // A null text would go out as "status" without "="; an empty one is "status=".
        request.query = {
            {QStringLiteral("status"), statusFilter.isNull() ? QStringLiteral("") : statusFilter},
            {QStringLiteral("limit"), QString::number(kListLimit)},
            {QStringLiteral("offset"), QStringLiteral("0")}};
        if (provider && !provider->isEmpty()) {
            request.query.append({QStringLiteral("provider"), *provider});
        }
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        InputStreamListResult result;
        // A "data" that is not an object makes the reply no success rather than a failure.
        if (!JsonRead::lenientObject(response.data(), "data")) {
            co_return result;
        }
        const std::optional<Json> payload =
            Conventions::okEnvelope(response.data(), Conventions::OkStatuses::okOnly);
        if (!payload) {
            co_return result;
        }
        JsonRead::readNested("data", [&] {
            if (const Json* items = JsonRead::find(*payload, "items");
                items && !items->is_array()) {
                throw JsonReadError(
                    JsonReadError::Kind::Type, QStringLiteral("items"),
                    QStringLiteral("expected a list, found %1").arg(JsonRead::typeName(*items)));
            }
            JsonRead::forEachObject(*payload, "items", [&](const Json& element) {
                result.rows.append(InputStreamRow::fromJson(element));
            });
            result.total =
                JsonRead::truncatedNumber(*payload, "total").value_or(result.rows.size());
        });
        co_return result;
    } catch (const std::exception& error) {
        Conventions::logFailure(kInputStreamRepositoryTag, QStringLiteral("list failed"), error);
        throw;
    }
}

QCoro::Task<bool> InputStreamRepository::patchStream(QString id,
                                                     std::optional<InputStreamRowStatus> status,
                                                     std::optional<qint64> cadenceMinutes) const
{
    try {
        const QString path = kPath + u'/' + Conventions::pathSegment(id);
        Json body = Json::object();
        if (status) {
            body["status"] = JsonWrite::text(inputStreamRowStatusWire(*status));
        }
        if (cadenceMinutes) {
            body["cadenceMinutes"] = *cadenceMinutes;
        }
        if (body.empty()) {
            co_return true;
        }
        co_await Conventions::sendIgnoringBody(DioClient::instance(),
                                               HttpRequest::patch(path, std::move(body)));
        co_return true;
    } catch (const std::exception& error) {
        Conventions::logFailure(kInputStreamRepositoryTag,
                                QStringLiteral("patch ") + id + QStringLiteral(" failed"), error);
        co_return false;
    }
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
