#pragma once

#include "services/platform/web_authenticator.h"

#include <QList>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <optional>

// A web-authentication facility for tests: answers each run from a script instead of a web
// view. The script sees the opened address, so it can echo the "state" the caller sent.
class ScriptedWebAuthenticator final : public WebAuthenticator {
public:
    // Answers the callback address, or throws (WebAuthenticationError) to end the run.
    using Script = std::function<QUrl(const QUrl& address, const WebAuthOptions& options)>;

    struct Run {
        QUrl address;
        WebAuthOptions options;
    };

    QCoro::Task<QUrl> authenticate(QUrl address, WebAuthOptions options) override;

    void setScript(Script script) { m_script = std::move(script); }
    // Redirects to "<scheme>://?<parameters>", with the sent state added as "state" first
    // unless `state` says otherwise (an empty optional leaves it out).
    void answerWith(QUrlQuery parameters);
    void answerWith(QUrlQuery parameters, std::optional<QString> state);
    // Ends the run without a callback.
    void failWith(WebAuthenticationError::Reason reason);

    [[nodiscard]] const QList<Run>& runs() const { return m_runs; }
    // The "state" of the address of the last run; empty when none.
    [[nodiscard]] QString lastSentState() const;

private:
    Script m_script;
    QList<Run> m_runs;
};
