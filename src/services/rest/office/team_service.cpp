#include "services/rest/office/team_service.h"

#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "services/stores/data_cache.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QString teamServicePath(const QString& memberId)
{
    return QStringLiteral("/teams/members/") + RepositoryConventions::pathSegment(memberId);
}

constexpr RestCall::Origin kTeamService{lcPeople, "TeamService"};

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

// A change whose reply tells success by its status; false when it fails.
template <class Source> QCoro::Task<bool> teamServiceChange(const char* failure, Source request)
{
    return RestCall::orElse(
        RestCall::json(kTeamService.line(QLatin1String(failure)), std::move(request),
                       [](const Json& body) { return DomainReply::hasSuccessStatus(body); }),
        false);
}

PaginatedResponse<TeamMember> teamServicePage(const Json& body, const PaginationParams& request)
{
    if (!DomainReply::hasSuccessStatus(body)) {
        return teamServiceEmptyPage(request);
    }
    const Json* data = JsonRead::find(body, "data");
    if (data && data->is_object() && data->contains("items")) {
        return PaginatedResponse<TeamMember>::fromJson(
            *data, [](const Json& item) { return TeamMember::fromJson(item); });
    }
    QList<TeamMember> members;
    if (data && data->is_array()) {
        for (const Json& entry : *data) {
            JsonRead::requireObject(entry);
            members.append(TeamMember::fromJson(entry));
        }
    }
    const qint64 total = members.size();
    return PaginatedResponse<TeamMember>(std::move(members),
                                         PaginationMeta({.page = request.page,
                                                         .limit = request.limit,
                                                         .total = total,
                                                         .totalPages = 1,
                                                         .hasNext = false,
                                                         .hasPrevious = false}));
}

} // namespace

QCoro::Task<std::optional<QList<User>>> TeamService::getTeamMembersAsUsers()
{
    const auto read = []() -> QCoro::Task<std::optional<QList<User>>> {
        const DataCache::Fetch fetch = []() -> QCoro::Task<Json> {
            const HttpRequest request = HttpRequest::get(QStringLiteral("/teams/members"));
            const HttpResponse response = co_await RestCall::sharedClient().request(request);
            co_return teamServiceRawMembers(response.data());
        };
        const Json members = co_await DataCache::getOrFetch(kMembersTtlSeconds, fetch,
                                                            QString::fromLatin1(kMembersCacheKey),
                                                            DataCache::Kind::Array);
        QList<User> users;
        for (const Json& member : DomainReply::objectsOf(members)) {
            users.append(teamServiceUser(member));
        }
        co_return users;
    };
    return RestCall::orElse(
        RestCall::guarded(
            kTeamService.line(QStringLiteral("Failed to fetch team members as users: ")), read),
        std::nullopt);
}

QCoro::Task<PaginatedResponse<TeamMember>> TeamService::getTeamMembers(PaginationParams request)
{
    HttpRequest get = HttpRequest::get(QStringLiteral("/teams/members"));
    get.query = RepositoryConventions::pageQuery(request);
    return RestCall::orElse(
        RestCall::json(kTeamService.line(QStringLiteral("Failed to fetch team members: ")),
                       std::move(get),
                       [request](const Json& body) { return teamServicePage(body, request); }),
        teamServiceEmptyPage(request));
}

QCoro::Task<PaginatedResponse<TeamMember>> TeamService::readTeamMembers(PaginationParams request)
{
    HttpRequest get = HttpRequest::get(QStringLiteral("/teams/members"));
    get.query = RepositoryConventions::pageQuery(request);
    return RestCall::json(kTeamService.line(QStringLiteral("Failed to fetch team members: ")),
                          std::move(get), [request](const Json& body) {
                              if (!DomainReply::hasSuccessStatus(body)) {
                                  throw JsonReadError(JsonReadError::Kind::Format, {},
                                                      QStringLiteral("the reply is no success"));
                              }
                              return teamServicePage(body, request);
                          });
}

QCoro::Task<std::optional<JsonObject>> TeamService::getTeamMemberDetails(QString memberId)
{
    return RestCall::orElse(
        RestCall::json(
            kTeamService.line(QStringLiteral("Failed to fetch team member details: ")),
            [memberId] { return HttpRequest::get(teamServicePath(memberId)); },
            [](const Json& body) {
                std::optional<JsonObject> member;
                const Json* data = DomainReply::dataObject(body);
                if (DomainReply::hasSuccessStatus(body) && data) {
                    member = JsonObject(*data);
                }
                return member;
            }),
        std::nullopt);
}

QCoro::Task<bool> TeamService::updateMemberProfile(QString memberId,
                                                   std::optional<QString> introduction,
                                                   std::optional<QString> role)
{
    return teamServiceChange("Failed to update member profile: ", [memberId, introduction, role] {
        Json body = Json::object();
        body["role"] = JsonWrite::text(role);
        if (introduction) {
            body["introduction"] = JsonWrite::text(*introduction);
        }
        return HttpRequest::patch(teamServicePath(memberId), std::move(body));
    });
}

QCoro::Task<bool> TeamService::updateMemberPermissions(QString memberId,
                                                       QMap<QString, bool> permissions)
{
    return teamServiceChange("Failed to update member permissions: ", [memberId, permissions] {
        Json flags = Json::object();
        for (auto it = permissions.cbegin(); it != permissions.cend(); ++it) {
            flags[it.key().toStdString()] = it.value();
        }
        Json body = Json::object();
        body["permissions"] = std::move(flags);
        return HttpRequest::patch(teamServicePath(memberId) + QStringLiteral("/permissions"),
                                  std::move(body));
    });
}

QCoro::Task<bool> TeamService::removeTeamMember(QString memberId)
{
    return RestCall::orElse(RestCall::send(
                                kTeamService.line(QStringLiteral("Failed to remove team member: ")),
                                [memberId] { return HttpRequest::del(teamServicePath(memberId)); },
                                [] { return true; }),
                            false);
}
