#include "services/rest/dashboard/dashboard_config_service.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

const QString kDashConfigPath = QStringLiteral("/dashboard/config");

// The text the service put under "message" of an object body, else nothing.
std::optional<QString> dashConfigServerMessage(const DioException& error)
{
    if (!error.response()) {
        return std::nullopt;
    }
    const Json& body = error.response()->data();
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto found = body.find("message");
    if (found == body.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

// The line names the client's error kind, the status and where the message came from; a text
// the service wrote is given by its length only, as it may echo what the user entered.
DashboardConfigException dashConfigExceptionOf(const DioException& error, const QString& fallback)
{
    const std::optional<QString> server = dashConfigServerMessage(error);
    QString message;
    QString described;
    if (server) {
        message = *server;
        described = QStringLiteral("service message of %1 characters").arg(server->size());
    } else if (!error.message().isEmpty()) {
        message = error.message();
        described = message;
    } else {
        message = fallback;
        described = fallback;
    }
    const std::optional<int> status = error.statusCode();
    consolePrint(lcDash(), QStringLiteral("[DashboardConfigService] ") +
                               dioExceptionTypeName(error.type()) + QStringLiteral(" status=") +
                               (status ? QString::number(*status) : QStringLiteral("null")) +
                               QStringLiteral(": ") + described);
    return DashboardConfigException(std::move(message), status);
}

DashboardConfigException dashConfigUnexpected(int status)
{
    return DashboardConfigException(QStringLiteral("Unexpected response (%1)").arg(status), status);
}

// Sends the request; a failure of the client becomes a DashboardConfigException, and so does any
// reply but a 200 (with an object body when `readsBody`).
QCoro::Task<HttpResponse> dashConfigSend(DioClient* client, HttpRequest request, QString fallback,
                                         bool readsBody)
{
    std::optional<DashboardConfigException> failure;
    std::optional<HttpResponse> response;
    try {
        response = co_await client->request(std::move(request));
    } catch (const DioException& error) {
        failure = dashConfigExceptionOf(error, fallback);
    }
    if (failure) {
        throw *failure;
    }
    if (response->statusCode() != 200 || (readsBody && !response->data().is_object())) {
        throw dashConfigUnexpected(response->statusCode());
    }
    co_return std::move(*response);
}

} // namespace

DashboardConfigException::DashboardConfigException(QString message, std::optional<int> statusCode)
    : m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_what(toString().toUtf8())
{
}

QString DashboardConfigException::toString() const
{
    return QStringLiteral("DashboardConfigException(") +
           (m_statusCode ? QString::number(*m_statusCode) : QStringLiteral("null")) +
           QStringLiteral("): ") + m_message;
}

DashboardConfigService::DashboardConfigService(DioClient& client)
    : m_client(&client)
{
}

DashboardConfigService::DashboardConfigService()
    : DashboardConfigService(DioClient::instance())
{
}

QCoro::Task<DashboardConfig> DashboardConfigService::getConfig()
{
    HttpRequest request = HttpRequest::get(kDashConfigPath);
    const HttpResponse response = co_await dashConfigSend(
        m_client, std::move(request), QStringLiteral("Couldn't load dashboard config"), true);
    co_return DashboardConfig::fromJson(response.data());
}

QCoro::Task<QList<WidgetCustomization>>
DashboardConfigService::patchConfig(QList<WidgetCustomization> customizations)
{
    Json list = Json::array();
    for (const WidgetCustomization& entry : std::as_const(customizations)) {
        list.push_back(entry.toJson());
    }
    Json body = Json::object();
    body["customizations"] = std::move(list);
    HttpRequest request = HttpRequest::patch(kDashConfigPath, std::move(body));
    const HttpResponse response = co_await dashConfigSend(
        m_client, std::move(request), QStringLiteral("Couldn't save dashboard changes"), true);
    co_return JsonRead::objectList<WidgetCustomization>(response.data(), "customizations");
}

QCoro::Task<void> DashboardConfigService::resetConfig()
{
    HttpRequest request = HttpRequest::del(QStringLiteral("/dashboard/config/customizations"));
    (void)co_await dashConfigSend(m_client, std::move(request),
                                  QStringLiteral("Couldn't reset dashboard"), false);
}

QCoro::Task<QList<CatalogEntry>> DashboardConfigService::getWidgetCatalog()
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/dashboard/widget-catalog"));
    const HttpResponse response = co_await dashConfigSend(
        m_client, std::move(request), QStringLiteral("Couldn't load widget catalog"), true);
    co_return JsonRead::objectList<CatalogEntry>(response.data(), "entries");
}
