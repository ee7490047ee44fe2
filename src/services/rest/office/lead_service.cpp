#include "services/rest/office/lead_service.h"

#include "services/app_wide/service_locator.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/rest_call.h"
#include "services/rest/auth/auth_service.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

constexpr RestCall::Origin kLeadService{lcPeople, "LeadService"};

// " failed: <message>" for an HTTP error, " unexpected error: <error>" for any other.
QString leadFailureTail(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DioException& error) {
        return QStringLiteral(" failed: ") + error.message();
    } catch (...) {
    }
    return QStringLiteral(" unexpected error: ") + RestCall::plainText(failure);
}

} // namespace

QCoro::Task<void> LeadService::submitContact(QString email, QString message, QString name,
                                             QString phone)
{
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["email"] = email.trimmed().toStdString();
    QString shownName = name.trimmed();
    if (shownName.isEmpty()) {
        const auto& user = ServiceLocator::instance().authService().currentUser();
        if (user && user->name() && !user->name()->trimmed().isEmpty()) {
            shownName = *user->name();
        }
    }
    if (!shownName.isEmpty()) {
        payload["name"] = shownName.toStdString();
    }
    if (!phone.trimmed().isEmpty()) {
        payload["phone"] = phone.trimmed().toStdString();
    }
    if (!message.trimmed().isEmpty()) {
        payload["message"] = message.trimmed().toStdString();
    }
    nlohmann::ordered_json body{{"kind", "CONTACT"}, {"payload", std::move(payload)}};
    auto sending =
        RestCall::reply(kLeadService.line(QStringLiteral("submit (CONTACT)"), leadFailureTail),
                        HttpRequest::post(QStringLiteral("/lead/submit"), std::move(body)),
                        [](const HttpResponse&) {});
    co_await std::move(sending);
}

QString LeadService::failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DioException& error) {
        switch (error.type()) {
        case DioExceptionType::connectionError:
        case DioExceptionType::connectionTimeout:
        case DioExceptionType::sendTimeout:
        case DioExceptionType::receiveTimeout:
            return QStringLiteral("You appear to be offline. Check your connection and try "
                                  "again.");
        default:
            break;
        }
        const std::optional<int> status = error.statusCode();
        if (status && *status == 429) {
            return QStringLiteral("Too many submissions from this network. Please try again in a "
                                  "few minutes.");
        }
        if (status && *status >= 500) {
            return QStringLiteral("Our service is having trouble — please try again shortly.");
        }
        if (status && *status >= 400) {
            if (error.response()) {
                const nlohmann::ordered_json& data = error.response()->data();
                if (data.is_object() && data.contains("message") && data["message"].is_string()) {
                    return QString::fromStdString(data["message"].get<std::string>());
                }
            }
            return QStringLiteral("Please check your details and try again.");
        }
    } catch (...) {
    }
    return QStringLiteral("Failed to send. Please try again.");
}
