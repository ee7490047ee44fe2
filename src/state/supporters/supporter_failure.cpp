#include "state/supporters/supporter_failure.h"

#include "services/net/dio_exception.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"

namespace SupporterFailure {

QString textOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return RepositoryConventions::errorText(error);
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

bool mentions(const std::exception_ptr& failure, const QString& needle)
{
    if (textOf(failure).contains(needle)) {
        return true;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const DioException& error) {
        return error.response() && QString::fromUtf8(error.response()->bytes()).contains(needle);
    } catch (...) {
    }
    return false;
}

} // namespace SupporterFailure
