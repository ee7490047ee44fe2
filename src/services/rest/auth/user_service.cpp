#include "services/rest/auth/user_service.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/stores/data_cache.h"

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

QCoro::Task<ordered_json> readProfile()
{
    const HttpResponse response = co_await DioClient::instance().request(
        HttpRequest::get(DioClient::url(QStringLiteral("/user/profile"), MicroserviceHost::api)));
    // The data cache refuses anything but an object before storing it.
    ordered_json body = response.data();
    co_return body;
}

} // namespace

QCoro::Task<std::optional<ordered_json>> UserService::fetchUserProfile()
{
    ordered_json profile = co_await DataCache::getOrFetch(
        kProfileLifetimeSeconds, &readProfile, kProfileCacheKey, DataCache::Kind::Object);
    co_return std::optional<ordered_json>(std::move(profile));
}
