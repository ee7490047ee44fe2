#include "services/rest/knowledge/leader_profile_data.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/rest/auth/user_service.h"
#include "services/stores/data_cache.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

QCoro::Task<Json> getJson(QString path)
{
    const HttpResponse response = co_await DioClient::instance().request(
        HttpRequest::get(DioClient::url(path, MicroserviceHost::api)));
    Json body = response.data();
    co_return body;
}

// A map with a non-null "data" gives that "data"; any other map is used unchanged; anything
// else gives an empty map. Cached in this form.
QCoro::Task<Json> readLeaderContext()
{
    Json body = co_await getJson(QStringLiteral("/user/context-for-llm"));
    if (!body.is_object()) {
        co_return Json::object();
    }
    const auto data = body.find("data");
    if (data != body.end() && !data->is_null()) {
        Json inner = data->is_object() ? *data : Json::object();
        co_return inner;
    }
    co_return body;
}

QCoro::Task<Json> readPrompts()
{
    Json body = co_await getJson(QStringLiteral("/user/prompts"));
    if (!body.is_object()) {
        body = Json::object();
    }
    co_return body;
}

const Json& objectOr(const Json& json, const char* key, const Json& fallback)
{
    const Json* value = json.is_object() ? JsonRead::find(json, key) : nullptr;
    return value && value->is_object() ? *value : fallback;
}

} // namespace

std::optional<SessionTeamMembership>
LeaderProfileData::leaderMembership(const std::optional<SessionContext>& session)
{
    if (!session || session->hasOwnWorkspace()) {
        return std::nullopt;
    }
    const SessionContext::Memberships& memberships = session->teamMembershipsOrEmpty();
    if (memberships.isEmpty()) {
        return std::nullopt;
    }
    for (const SessionTeamMembership& membership : memberships) {
        if (membership.isPrimary()) {
            return membership;
        }
    }
    return memberships.first();
}

QCoro::Task<Json> LeaderProfileData::fetchProfile(std::optional<SessionTeamMembership> leader)
{
    if (!leader) {
        std::optional<Json> profile = co_await UserService::fetchUserProfile();
        Json result = profile.value_or(Json::object());
        co_return result;
    }
    // An entry of an older build, kept under one key for every leader.
    DataCache::clear(QStringLiteral("leader_context"));
    const Json context = co_await DataCache::getOrFetch(
        kLifetimeSeconds, &readLeaderContext, kLeaderContextCachePrefix + leader->leaderId(),
        DataCache::Kind::Object);
    Json merged = mergeLeaderContext(context);
    co_return merged;
}

Json LeaderProfileData::mergeLeaderContext(const Json& context)
{
    static const Json kEmpty = Json::object();
    const Json& user = objectOr(context, "user", kEmpty);
    const Json& profile = objectOr(context, "profile", kEmpty);
    Json merged = profile;
    for (auto it = user.begin(); it != user.end(); ++it) {
        merged[it.key()] = *it;
    }
    for (const char* key : {"name", "email", "avatar"}) {
        const Json* fromUser = JsonRead::find(user, key);
        const Json* fromProfile = JsonRead::find(profile, key);
        merged[key] = fromUser ? *fromUser : (fromProfile ? *fromProfile : Json());
    }
    return merged;
}

QCoro::Task<QMap<QString, QString>> LeaderProfileData::fetchPrompts()
{
    Json reply = Json::object();
    try {
        reply = co_await DataCache::getOrFetch(kLifetimeSeconds, &readPrompts, kPromptsCacheKey,
                                               DataCache::Kind::Object);
    } catch (const std::exception& error) {
        consolePrint(lcPeople(), QStringLiteral("Error fetching prompts: ") +
                                     RepositoryConventions::errorText(error));
        reply = Json::object();
    }
    QMap<QString, QString> prompts;
    for (const char* key : kPromptKeys) {
        const Json* value = JsonRead::find(reply, key);
        prompts.insert(QString::fromLatin1(key),
                       value ? JsonRead::boundedTextForm(*value).value_or(QString()) : QString());
    }
    co_return prompts;
}

QCoro::Task<void> LeaderProfileData::savePrompt(QString key, QString text)
{
    Json body = Json::object();
    body[key.toStdString()] = text.toStdString();
    co_await DioClient::instance().request(HttpRequest::put(
        DioClient::url(QStringLiteral("/user/prompts"), MicroserviceHost::api), std::move(body)));
    DataCache::clear(kPromptsCacheKey);
}

void LeaderProfileData::clearCachedEntries()
{
    DataCache::clear(kPromptsCacheKey);
    DataCache::clearByPrefix(kLeaderContextCachePrefix);
}
