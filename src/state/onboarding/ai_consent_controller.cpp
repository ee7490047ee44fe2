#include "state/onboarding/ai_consent_controller.h"

#include "models/ai_consent_status.h"
#include "models/session_context.h"
#include "services/rest/auth/auth_service.h"
#include "state/post_auth_navigation.h"
#include "state/team_context_view_model.h"
#include "utils/async_errors.h"

#include <utility>

AiConsentController::AiConsentController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

void AiConsentController::agree()
{
    if (isBusy()) {
        return;
    }
    AsyncErrors::detach(runAgree());
}

void AiConsentController::notNow()
{
    if (isBusy()) {
        return;
    }
    AsyncErrors::detach(runNotNow());
}

QCoro::Task<void> AiConsentController::runAgree()
{
    m_error.reset();
    const AiConsentRepository repository = m_repository;
    auto grant = m_save.run([repository] { return repository.grant(); });
    Q_EMIT changed();
    auto granted = co_await std::move(grant);
    if (granted.dropped()) {
        co_return;
    }
    if (granted.failed() || !m_in.auth) {
        m_error = QString::fromUtf8(kGrantFailed);
        Q_EMIT changed();
        co_return;
    }
    m_in.auth->applyAiConsent(granted.value());

    // The refresh and the navigation stay under the save: the page is busy until they end, and
    // either failing sends the user home.
    bool home = true;
    if (const QPointer<AuthService> auth = m_in.auth) {
        auto fetch = m_save.run([auth] { return auth->fetchSessionContext(); });
        auto fetched = co_await std::move(fetch);
        if (fetched.dropped()) {
            co_return;
        }
        if (fetched.succeeded() && fetched.value()) {
            const QPointer<QObject> owner(this);
            const QPointer<TeamContextViewModel> team = m_in.team;
            SessionContext context = std::move(*fetched.value());
            auto navigate = m_save.run([owner, team, context] {
                return PostAuthNavigation::handlePostAuth(owner, team, context);
            });
            auto navigated = co_await std::move(navigate);
            if (navigated.dropped()) {
                co_return;
            }
            home = navigated.failed();
        }
    }
    if (home) {
        // The page may close on the way home.
        const QPointer<AiConsentController> self(this);
        Q_EMIT homeRequested();
        if (!self) {
            co_return;
        }
    }
    Q_EMIT changed();
}

QCoro::Task<void> AiConsentController::runNotNow()
{
    m_error.reset();
    if (const QPointer<AuthService> auth = m_in.auth) {
        auto signOut = m_signOut.run(
            [auth] { return auth->signOut(QStringLiteral("ai_consent_gate_sign_out")); });
        Q_EMIT changed();
        // A failed sign-out still leaves for the sign-in page.
        auto signedOutcome = co_await std::move(signOut);
        if (signedOutcome.dropped()) {
            co_return;
        }
    }
    // The page may close on the way to the sign-in page.
    const QPointer<AiConsentController> self(this);
    Q_EMIT signedOut();
    if (self) {
        Q_EMIT changed();
    }
}
