#pragma once

#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>

// Settings of one web-authentication run.
struct WebAuthOptions {
    // The scheme of the address the service redirects to when the flow ends ("<brand>-auth").
    QString callbackScheme;
    std::chrono::milliseconds timeout = std::chrono::seconds(300);
    // A private browsing profile that keeps no cookies of earlier runs.
    bool preferEphemeral = true;
    // Shown in the window once the callback has been caught; empty shows nothing.
    QString landingPageHtml = {};
};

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
