#include "widgets/auth/embedded_web_authenticator.h"

#include "utils/shared_result.h"
#include "widgets/auth/web_auth_window.h"

#include <QApplication>
#include <QPointer>
#include <QWebEngineUrlScheme>

#include <memory>

void EmbeddedWebAuthenticator::registerCallbackScheme(const QString& scheme)
{
    QWebEngineUrlScheme callback(scheme.toLatin1());
    callback.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    callback.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(callback);
}

QCoro::Task<QUrl> EmbeddedWebAuthenticator::authenticate(QUrl address, WebAuthOptions options)
{
    // The window outlives this coroutine only until the event loop deletes it.
    QPointer<WebAuthWindow> window = new WebAuthWindow(address, options, QApplication::activeWindow());
    SharedResult<QUrl> result;
    QObject::connect(window, &WebAuthWindow::callbackCaught, window,
                     [result](const QUrl& callback) mutable { result.complete(callback); });
    QObject::connect(window, &WebAuthWindow::cancelled, window, [result]() mutable {
        result.fail(std::make_exception_ptr(WebAuthenticationError(
            WebAuthenticationError::Reason::cancelled, QStringLiteral("CANCELED"))));
    });
    QObject::connect(window, &WebAuthWindow::timedOut, window, [result]() mutable {
        result.fail(std::make_exception_ptr(WebAuthenticationError(
            WebAuthenticationError::Reason::timedOut, QStringLiteral("The sign-in timed out"))));
    });
    // The user closes the window after the landing page; it is deleted then.
    QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    window->show();
    window->start();
    co_return co_await result.wait();
}
