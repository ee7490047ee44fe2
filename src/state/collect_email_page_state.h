#pragma once

#include "models/session_context.h"
#include "state/sign_in_form_state.h"

#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AuthService;
class TeamContextViewModel;

// Finishes the provider sign-in of a temporary user: the e-mail step has a code sent to an
// address, the code step checks it (the service then creates the account) and signs the user
// in. Widget-free; after every await it checks that it still exists and the page is still
// shown before it changes anything. UI thread only.
class CollectEmailPageState final : public SignInFormState {
    Q_OBJECT
public:
    struct Hooks {
        // The page is still shown (default: while this state exists).
        std::function<bool()> isShown;
        // Opens the first page for a session (default: PostAuthNavigation).
        std::function<QCoro::Task<void>(SessionContext context)> postAuth;
        // Replaces the location (default: NavigationSink).
        std::function<void(const QString& location)> navigate;
    };

    // The code field takes at most this many characters.
    static constexpr int kCodeLength = 6;
    static constexpr int kSessionTries = 3;

    // `stateKey` is the provider sign-in's key (empty when the location had none).
    CollectEmailPageState(AuthService& auth, QString stateKey, QPointer<TeamContextViewModel> team,
                          Hooks hooks = {}, QObject* parent = nullptr);

    [[nodiscard]] const QString& stateKey() const { return m_stateKey; }
    [[nodiscard]] const QString& email() const { return m_email; }
    [[nodiscard]] const QString& code() const { return m_code; }
    void setEmail(const QString& text);
    void setCode(const QString& text);

    [[nodiscard]] bool isCodeSent() const { return m_codeSent; }
    [[nodiscard]] const std::optional<QString>& verificationKey() const
    {
        return m_verificationKey;
    }
    // The e-mail check shown under the field since the last send; empty when it passed.
    [[nodiscard]] const QString& emailCheck() const { return m_emailCheck; }

    // The field's check of an address: empty when it is fine.
    [[nodiscard]] static QString emailCheckFor(const QString& email);

    QCoro::Task<void> sendOtp();
    QCoro::Task<void> verifyOtp();
    // Back to the e-mail step: the code and the error are cleared, the e-mail stays.
    void changeEmail();

private:
    QCoro::Task<void> signIn();

    AuthService& m_auth;
    QString m_stateKey;
    QPointer<TeamContextViewModel> m_team;
    Hooks m_hooks;
    QString m_email;
    QString m_code;
    bool m_codeSent = false;
    std::optional<QString> m_verificationKey;
    QString m_emailCheck;
};
