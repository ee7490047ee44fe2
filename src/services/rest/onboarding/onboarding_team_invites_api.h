#pragma once

#include "models/team_invite.h"

#include <QList>

#include <qcorotask.h>

#include <memory>
#include <stdexcept>
#include <string>

class DioClient;

// The invitations of the onboarding's "team-invites" step. Built on the onboarding client (the
// demonstration's while one runs, else the shared one), chosen by the caller once.
class OnboardingTeamInvitesApi final {
public:
    explicit OnboardingTeamInvitesApi(DioClient& client);

    // POST "/onboarding/team-invites" with {"invites": [...]}. A reply without a body fails with
    // std::runtime_error "POST /onboarding/team-invites returned no body"; a reply of another shape
    // with JsonReadError; failures of the client reach the caller unchanged.
    [[nodiscard]] QCoro::Task<TeamInvitesSaveResult> save(QList<TeamInvite> invites) const;

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};
