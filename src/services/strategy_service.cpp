#include "services/strategy_service.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>

QCoro::Task<std::optional<Strategy>> StrategyService::getStrategy(QString id) const
{
    if (id.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    std::optional<Strategy> strategy;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/strategies/") +
                                               RepositoryConventions::pathSegment(id));
        request.query.append({QStringLiteral("expand"), QStringLiteral("goals,subjects,playbooks")});
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        const nlohmann::ordered_json* data = JsonRead::find(response.data(), "data");
        if (data && data->is_object()) {
            strategy = Strategy::fromJson(*data);
        }
    } catch (...) {
        consolePrint(QStringLiteral("[StrategyService] getStrategy(") + id +
                     QStringLiteral(") failed: ") + AsyncErrors::describe(std::current_exception()));
        strategy.reset();
    }
    co_return strategy;
}
