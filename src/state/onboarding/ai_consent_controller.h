#pragma once

#include "repositories/ai_consent_repository.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <optional>

class AuthService;
class TeamContextViewModel;

// The decision of the AI consent gate. Agree grants the consent, applies it to the session,
// refreshes the session and hands over to the post-sign-in navigation; when the refresh gives
// nothing or fails, homeRequested() asks the page for the home route. Not now signs out (a failed
// sign-out still leaves) and announces signedOut(). Saving and signing out are the busy state:
// while either runs both actions return at once. UI thread only.
//
// Lifetime: owned by the page. Destroying the controller aborts the request still running; its
// answer is dropped and nothing is announced after.
class AiConsentController final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kGrantFailed = "Couldn't save that. Try again in a moment.";

    struct Inputs {
        // The session the consent is applied to, refreshed from and signed out of; required.
        QPointer<AuthService> auth;
        // The workspace holder the post-sign-in navigation reads; may be null.
        QPointer<TeamContextViewModel> team = {};
    };

    explicit AiConsentController(Inputs inputs, QObject* parent = nullptr);

    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }
    [[nodiscard]] bool isSigningOut() const { return m_signOut.isPending(); }
    [[nodiscard]] bool isBusy() const { return isSaving() || isSigningOut(); }
    // The line under the buttons after a failed grant; cleared by the next action.
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }

    // Neither is awaited; both return at once while busy.
    void agree();
    void notNow();

Q_SIGNALS:
    // Any of the state above changed.
    void changed();
    // The consent is saved but the session gave no next page: the page goes home.
    void homeRequested();
    // The sign-out ended (or failed): the page goes to the sign-in page.
    void signedOut();

private:
    QCoro::Task<void> runAgree();
    QCoro::Task<void> runNotNow();

    Inputs m_in;
    AiConsentRepository m_repository;
    PendingRequest m_save;
    PendingRequest m_signOut;
    std::optional<QString> m_error;
};
