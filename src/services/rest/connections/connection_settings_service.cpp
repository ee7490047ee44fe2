#include "services/rest/connections/connection_settings_service.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace {

constexpr RestCall::Origin kConnectionSettings{lcConnectors, "ConnectionSettingsService"};
const QString kInputStreams = QStringLiteral("/bios/input-streams");

QString connectionStreamPath(const QString& streamId)
{
    return kInputStreams + QLatin1Char('/') + RepositoryConventions::pathSegment(streamId);
}

RestCall::FailureLine connectionSettingsFailure(const char* operation)
{
    return kConnectionSettings.line(QLatin1String(operation) + QStringLiteral(" error: "));
}

// Only the reply's status tells a stream that does not exist.
QCoro::Task<std::optional<ConnectionStreamSettings>> connectionSettingsRead(HttpRequest request,
                                                                            const char* operation)
{
    return RestCall::json(
        connectionSettingsFailure(operation), std::move(request),
        [](const Json& body) -> std::optional<ConnectionStreamSettings> {
            if (!body.is_object()) {
                return std::nullopt;
            }
            return ConnectionStreamSettings::fromJson(body);
        },
        [](const DioException& error) -> std::optional<std::optional<ConnectionStreamSettings>> {
            if (error.statusCode() == 404) {
                return std::optional<ConnectionStreamSettings>();
            }
            return std::nullopt;
        });
}

} // namespace

QCoro::Task<std::optional<ConnectionStreamSettings>>
ConnectionSettingsService::fetchByProduct(std::optional<QString> product, QString provider)
{
    HttpRequest request = HttpRequest::get(kInputStreams + QStringLiteral("/by-product"));
    request.query.append({QStringLiteral("provider"), provider});
    if (product && !product->isEmpty()) {
        request.query.append({QStringLiteral("product"), *product});
    }
    return connectionSettingsRead(std::move(request), "fetchByProduct");
}

QCoro::Task<std::optional<ConnectionStreamSettings>>
ConnectionSettingsService::fetchByConnectionId(QString connectionId)
{
    HttpRequest request = HttpRequest::get(kInputStreams + QStringLiteral("/by-connection"));
    request.query.append({QStringLiteral("connectionId"), connectionId});
    return connectionSettingsRead(std::move(request), "fetchByConnectionId");
}

QCoro::Task<QList<OperatorPlace>> ConnectionSettingsService::fetchOperatorPlaces()
{
    return RestCall::orElse(
        RestCall::json(connectionSettingsFailure("fetchOperatorPlaces"),
                       HttpRequest::get(kInputStreams + QStringLiteral("/places")),
                       [](const Json& body) {
                           QList<OperatorPlace> places;
                           JsonRead::forEachObject(body, "places", [&places](const Json& element) {
                               OperatorPlace place = OperatorPlace::fromJson(element);
                               if (place.isUsable()) {
                                   places.append(std::move(place));
                               }
                           });
                           return places;
                       }),
        QList<OperatorPlace>());
}

QCoro::Task<QList<ConnectionHealthIssue>> ConnectionSettingsService::fetchHealthIssues()
{
    return RestCall::orElse(
        RestCall::json(connectionSettingsFailure("fetchHealthIssues"),
                       HttpRequest::get(QStringLiteral("/bios/connections/health-issues")),
                       [](const Json& body) {
                           QList<ConnectionHealthIssue> issues;
                           JsonRead::forEachObject(body, "issues", [&issues](const Json& element) {
                               issues.append(ConnectionHealthIssue::fromJson(element));
                           });
                           return issues;
                       }),
        QList<ConnectionHealthIssue>());
}

QCoro::Task<AttachedWidget> ConnectionSettingsService::attachWidget(QString streamId,
                                                                    QString subjectName)
{
    Json body = Json::object();
    body["subjectName"] = subjectName.toStdString();
    HttpRequest request = HttpRequest::post(
        connectionStreamPath(streamId) + QStringLiteral("/attach-widget"), std::move(body));
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    if (!response.data().is_object()) {
        throw std::runtime_error("Unexpected attach-widget response shape");
    }
    co_return AttachedWidget::fromJson(response.data());
}

QCoro::Task<ConnectionSettingsService::PatchResult>
ConnectionSettingsService::patch(QString streamId, Patch patch)
{
    Json body = Json::object();
    body["webhookMode"] = patch.webhookMode.toStdString();
    body["aggregationWindowMinutes"] = patch.aggregationWindowMinutes;
    body["cadenceMinutes"] = patch.cadenceMinutes;
    body["status"] = patch.status.toStdString();
    body["watchedSurfaces"] = JsonWrite::textList(patch.watchedSurfaces);
    if (patch.placeSubjectIds) {
        body["placeSubjectIds"] = JsonWrite::textList(*patch.placeSubjectIds);
    }
    HttpRequest request = HttpRequest::patch(connectionStreamPath(streamId), std::move(body));
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const Json& reply = response.data();
    if (!reply.is_object()) {
        throw std::runtime_error("Unexpected PATCH response shape");
    }
    std::optional<CadenceAdjustment> adjustment;
    if (const Json* note = JsonRead::lenientObject(reply, "cadenceAdjustment")) {
        adjustment = CadenceAdjustment::fromJson(*note);
    }
    co_return PatchResult{std::move(adjustment), ConnectionStreamSettings::fromJson(reply)};
}

QCoro::Task<bool> ConnectionSettingsService::syncNow(QString connectionId)
{
    return RestCall::orElse(RestCall::reply(
                                connectionSettingsFailure("syncNow"),
                                [connectionId] {
                                    return HttpRequest::post(
                                        QStringLiteral("/connections/") +
                                        RepositoryConventions::pathSegment(connectionId) +
                                        QStringLiteral("/sync-now"));
                                },
                                [](const HttpResponse&) { return true; }),
                            false);
}
