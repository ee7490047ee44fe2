#include "services/team_service.h"

#include "services/data_cache.h"
#include "services/dio_client.h"
#include "services/domain_reply.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

QString teamServicePath(const QString& memberId)
{
    return QStringLiteral("/teams/members/") + RepositoryConventions::pathSegment(memberId);
}

void teamServiceLog(const char* what, const std::exception_ptr& failure)
{
    consolePrint(QStringLiteral("[TeamService] ") + QLatin1String(what) +
                 AsyncErrors::describe(failure));
}

PaginatedResponse<TeamMember> teamServiceEmptyPage(const PaginationParams& request)
{
    return RepositoryConventions::emptyPage<TeamMember>(request);
}

User teamServiceUser(const Json& member)
{
    User::Fields fields;
    fields.id = JsonRead::strictText(member, "userId");
    fields.email = JsonRead::strictText(member, "email");
    fields.name = JsonRead::optionalText(member, "name");
    fields.phone = JsonRead::optionalText(member, "phone");
    fields.avatar = JsonRead::optionalText(member, "avatar");
    return User(std::move(fields));
}

// The member list of a reply: "data" when a list, else its "items".
Json teamServiceRawMembers(const Json& body)
{
    if (!DomainReply::hasSuccessStatus(body)) {
        return Json::array();
    }
    const Json* data = JsonRead::find(body, "data");
    if (!data) {
        return Json::array();
    }
    if (data->is_array()) {
        return *data;
    }
    const Json* items = data->is_object() ? JsonRead::find(*data, "items") : nullptr;
    return items && items->is_array() ? *items : Json::array();
}

QCoro::Task<bool> teamServiceChange(HttpRequest request, const char* failure)
{
    bool succeeded = false;
    try {
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        succeeded = DomainReply::hasSuccessStatus(response.data());
    } catch (...) {
        teamServiceLog(failure, std::current_exception());
        succeeded = false;
    }
    co_return succeeded;
}

} // namespace

QCoro::Task<std::optional<QList<User>>> TeamService::getTeamMembersAsUsers()
{
    std::optional<QList<User>> users;
    try {
        const DataCache::Fetch fetch = []() -> QCoro::Task<Json> {
            const HttpRequest request = HttpRequest::get(QStringLiteral("/teams/members"));
            const HttpResponse response = co_await DioClient::instance().request(request);
            co_return teamServiceRawMembers(response.data());
        };
        const Json members = co_await DataCache::getOrFetch(
            kMembersTtlSeconds, fetch, QString::fromLatin1(kMembersCacheKey), DataCache::Kind::Array);
        QList<User> read;
        for (const Json& member : DomainReply::objectsOf(members)) {
            read.append(teamServiceUser(member));
        }
        users = std::move(read);
    } catch (...) {
        teamServiceLog("Failed to fetch team members as users: ", std::current_exception());
        users.reset();
    }
    co_return users;
}

QCoro::Task<PaginatedResponse<TeamMember>> TeamService::getTeamMembers(PaginationParams request)
{
    try {
        HttpRequest get = HttpRequest::get(QStringLiteral("/teams/members"));
        get.query = RepositoryConventions::pageQuery(request);
        const HttpResponse response = co_await DioClient::instance().request(get);
        const Json& body = response.data();
        if (!DomainReply::hasSuccessStatus(body)) {
            co_return teamServiceEmptyPage(request);
        }
        const Json* data = JsonRead::find(body, "data");
        if (data && data->is_object() && data->contains("items")) {
            auto page = PaginatedResponse<TeamMember>::fromJson(
                *data, [](const Json& item) { return TeamMember::fromJson(item); });
            co_return page;
        }
        QList<TeamMember> members;
        if (data && data->is_array()) {
            for (const Json& entry : *data) {
                JsonRead::requireObject(entry);
                members.append(TeamMember::fromJson(entry));
            }
        }
        const qint64 total = members.size();
        co_return PaginatedResponse<TeamMember>(std::move(members),
                                                PaginationMeta({.page = request.page,
                                                                .limit = request.limit,
                                                                .total = total,
                                                                .totalPages = 1,
                                                                .hasNext = false,
                                                                .hasPrevious = false}));
    } catch (...) {
        teamServiceLog("Failed to fetch team members: ", std::current_exception());
    }
    co_return teamServiceEmptyPage(request);
}

QCoro::Task<std::optional<JsonObject>> TeamService::getTeamMemberDetails(QString memberId)
{
    std::optional<JsonObject> member;
    try {
        const HttpRequest request = HttpRequest::get(teamServicePath(memberId));
        const HttpResponse response = co_await DioClient::instance().request(request);
        const Json* data = DomainReply::dataObject(response.data());
        if (DomainReply::hasSuccessStatus(response.data()) && data) {
            member = JsonObject(*data);
        }
    } catch (...) {
        teamServiceLog("Failed to fetch team member details: ", std::current_exception());
        member.reset();
    }
    co_return member;
}

QCoro::Task<bool> TeamService::updateMemberProfile(QString memberId,
                                                   std::optional<QString> introduction,
                                                   std::optional<QString> role)
{
    HttpRequest request;
    try {
        Json body = Json::object();
        body["role"] = JsonWrite::text(role);
        if (introduction) {
            body["introduction"] = JsonWrite::text(*introduction);
        }
        request = HttpRequest::patch(teamServicePath(memberId), std::move(body));
    } catch (...) {
        teamServiceLog("Failed to update member profile: ", std::current_exception());
        co_return false;
    }
    co_return co_await teamServiceChange(std::move(request), "Failed to update member profile: ");
}

QCoro::Task<bool> TeamService::updateMemberPermissions(QString memberId,
                                                       QMap<QString, bool> permissions)
{
    HttpRequest request;
    try {
        Json flags = Json::object();
        for (auto it = permissions.cbegin(); it != permissions.cend(); ++it) {
            flags[it.key().toStdString()] = it.value();
        }
        Json body = Json::object();
        body["permissions"] = std::move(flags);
        request = HttpRequest::patch(teamServicePath(memberId) + QStringLiteral("/permissions"),
                                     std::move(body));
    } catch (...) {
        teamServiceLog("Failed to update member permissions: ", std::current_exception());
        co_return false;
    }
    co_return co_await teamServiceChange(std::move(request),
                                         "Failed to update member permissions: ");
}

QCoro::Task<bool> TeamService::removeTeamMember(QString memberId)
{
    bool removed = false;
    try {
        const HttpRequest request = HttpRequest::del(teamServicePath(memberId));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), request);
        removed = true;
    } catch (...) {
        teamServiceLog("Failed to remove team member: ", std::current_exception());
        removed = false;
    }
    co_return removed;
}
