#pragma once

#include "models/web_auth_options.h"

#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <exception>
#include <memory>

// The flow ended without a callback: closed by the user ("CANCELED"), timed out or impossible.
class WebAuthenticationError final : public std::exception {
public:
    enum class Reason { cancelled, timedOut, unavailable };

    WebAuthenticationError(Reason reason, QString message);

    [[nodiscard]] Reason reason() const { return m_reason; }
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override;

private:
    Reason m_reason;
    QString m_message;
    QByteArray m_what;
};

// The platform's web-authentication facility: opens an address in its own web view and answers
// the first address of the callback scheme that the page is sent to. The interface layer
// installs the real one; without it every run fails as unavailable. UI thread only.
class WebAuthenticator {
public:
    virtual ~WebAuthenticator();

    // Throws WebAuthenticationError when the flow ends without a callback.
    [[nodiscard]] virtual QCoro::Task<QUrl> authenticate(QUrl address, WebAuthOptions options) = 0;

    [[nodiscard]] static WebAuthenticator& instance();
    static void setInstance(std::unique_ptr<WebAuthenticator> authenticator);

protected:
    WebAuthenticator() = default;
    WebAuthenticator(const WebAuthenticator&) = delete;
    WebAuthenticator& operator=(const WebAuthenticator&) = delete;
};
