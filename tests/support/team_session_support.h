#pragma once

// Shared set-up of the tests that act in a team workspace: the shared HTTP client's fixture,
// signed in as "u-1" with a set of team memberships that the team holder reads.

#include "services/tst_dio_client_support.h"

#include "models/session_context.h"
#include "state/team_context_view_model.h"

#include <QString>

#include <memory>
#include <utility>

namespace TeamSessionSupport {

// Call from init(): starts the fixture with valid tokens and a session holding memberships.
// False when the fixture could not start. Undo with
// TeamContextViewModel::setSessionSourceForTesting({}) before the fixture's tearDown().
[[nodiscard]] inline bool signInWithTeams(DioTestSupport::Fixture& fixture,
                                          SessionContext::Memberships memberships)
{
    fixture.setUp();
    if (!fixture.ok()) {
        return false;
    }
    fixture.storeTokens(QStringLiteral("tok-access"), QStringLiteral("tok-refresh"), 3600'000);
    SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
    fields.teamMemberships =
        std::make_shared<const SessionContext::Memberships>(std::move(memberships));
    fixture.m_session = SessionContext(std::move(fields));
    TeamContextViewModel::setSessionSourceForTesting([&fixture] { return fixture.m_session; });
    return true;
}

} // namespace TeamSessionSupport
