#include "services/rest/onboarding/onboarding_team_invites_api.h"

#include "services/net/onboarding_http_override.h"
#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"

OnboardingTeamInvitesApi::OnboardingTeamInvitesApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QCoro::Task<TeamInvitesSaveResult> OnboardingTeamInvitesApi::save(QList<TeamInvite> invites) const
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TeamInvite& invite : invites) {
        list.push_back(invite.toJson());
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["invites"] = std::move(list);
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/onboarding/team-invites"), std::move(body));
    DioClient* client = m_client;
    const HttpResponse response = co_await client->request(std::move(request));
    if (!response.hasBody()) {
        throw std::runtime_error(std::string("POST /onboarding/team-invites returned no body"));
    }
    co_return TeamInvitesSaveResult::fromJson(response.data());
}
