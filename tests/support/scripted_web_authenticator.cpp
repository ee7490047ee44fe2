#include "support/scripted_web_authenticator.h"

QCoro::Task<QUrl> ScriptedWebAuthenticator::authenticate(QUrl address, WebAuthOptions options)
{
    m_runs.append({address, options});
    if (!m_script) {
        throw WebAuthenticationError(WebAuthenticationError::Reason::unavailable,
                                     QStringLiteral("no script"));
    }
    co_return m_script(address, options);
}

void ScriptedWebAuthenticator::answerWith(QUrlQuery parameters)
{
    m_script = [parameters](const QUrl& address, const WebAuthOptions& options) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("state"),
                           QUrlQuery(address).queryItemValue(QStringLiteral("state")));
        for (const auto& [key, value] : parameters.queryItems(QUrl::FullyEncoded)) {
            query.addQueryItem(key, value);
        }
        QUrl callback(options.callbackScheme + QStringLiteral("://"));
        callback.setQuery(query);
        return callback;
    };
}

void ScriptedWebAuthenticator::answerWith(QUrlQuery parameters, std::optional<QString> state)
{
    m_script = [parameters, state](const QUrl&, const WebAuthOptions& options) {
        QUrlQuery query;
        if (state) {
            query.addQueryItem(QStringLiteral("state"), *state);
        }
        for (const auto& [key, value] : parameters.queryItems(QUrl::FullyEncoded)) {
            query.addQueryItem(key, value);
        }
        QUrl callback(options.callbackScheme + QStringLiteral("://"));
        callback.setQuery(query);
        return callback;
    };
}

void ScriptedWebAuthenticator::failWith(WebAuthenticationError::Reason reason)
{
    m_script = [reason](const QUrl&, const WebAuthOptions&) -> QUrl {
        throw WebAuthenticationError(reason, QStringLiteral("CANCELED"));
    };
}

QString ScriptedWebAuthenticator::lastSentState() const
{
    if (m_runs.isEmpty()) {
        return {};
    }
    return QUrlQuery(m_runs.last().address).queryItemValue(QStringLiteral("state"));
}
