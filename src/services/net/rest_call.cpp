#include "services/net/rest_call.h"

#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

QString RestCall::messageText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DioException& e) {
        return e.message();
    } catch (...) {
    }
    return AsyncErrors::describe(error);
}

QString RestCall::namedText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return RepositoryConventions::errorText(e);
    } catch (...) {
    }
    return AsyncErrors::describe(error);
}

QString RestCall::Origin::prefix() const
{
    return QLatin1Char('[') + QString::fromUtf8(tag) + QStringLiteral("] ");
}

RestCall::FailureLine RestCall::Origin::failed(const QString& what) const
{
    return {&category(), prefix() + what + QStringLiteral(" failed: ")};
}

RestCall::FailureLine RestCall::Origin::failed(const char* name, const QString& argument) const
{
    return failed(QLatin1String(name) + QLatin1Char('(') + argument + QLatin1Char(')'));
}

RestCall::FailureLine RestCall::Origin::line(const QString& text, Describe describe) const
{
    return {&category(), prefix() + text, describe};
}

RestCall::FailureLine RestCall::Origin::repository(const QString& text) const
{
    return {&category(), prefix() + text + QStringLiteral(": "), namedText};
}

DioClient& RestCall::sharedClient()
{
    return DioClient::instance();
}

QCoro::Task<HttpResponse> RestCall::Detail::request(DioClient& client, HttpRequest request)
{
    return client.request(std::move(request));
}

QCoro::Task<void> RestCall::Detail::sendIgnoringBody(DioClient& client, HttpRequest request)
{
    return RepositoryConventions::sendIgnoringBody(client, std::move(request));
}
