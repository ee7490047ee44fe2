#include "app/embedded_web_authenticator.h"

#include "theme/ui/web_module.h"
#include "utils/shared_result.h"
#include "widgets/auth/web_auth_dialog.h"

#include <QApplication>
#include <QPointer>

#include <memory>

void EmbeddedWebAuthenticator::registerCallbackScheme(const QString& scheme)
{
    WebModule::addUrlScheme(scheme);
}

QCoro::Task<QUrl> EmbeddedWebAuthenticator::authenticate(QUrl address, WebAuthOptions options)
{
    auto* factory = WebModule::get<WebAuthDialogFactory>();
    if (!factory) {
        throw WebAuthenticationError(WebAuthenticationError::Reason::unavailable,
                                     QStringLiteral("The sign-in window cannot open: ") +
                                         WebModule::errorText());
    }
    // The window outlives this coroutine only until the event loop deletes it.
    WebAuthWindowOptions windowOptions{.callbackScheme = options.callbackScheme,
                                       .timeout = options.timeout,
                                       .preferEphemeral = options.preferEphemeral,
                                       .landingPageHtml = options.landingPageHtml};
    QPointer<WebAuthDialog> window =
        factory->createAuthDialog(address, std::move(windowOptions), QApplication::activeWindow());
    SharedResult<QUrl> result;
    QObject::connect(window, &WebAuthDialog::callbackCaught, window,
                     [result](const QUrl& callback) mutable { result.complete(callback); });
    QObject::connect(window, &WebAuthDialog::cancelled, window, [result]() mutable {
        result.fail(std::make_exception_ptr(WebAuthenticationError(
            WebAuthenticationError::Reason::cancelled, QStringLiteral("CANCELED"))));
    });
    QObject::connect(window, &WebAuthDialog::timedOut, window, [result]() mutable {
        result.fail(std::make_exception_ptr(WebAuthenticationError(
            WebAuthenticationError::Reason::timedOut, QStringLiteral("The sign-in timed out"))));
    });
    // The user closes the window after the landing page; it is deleted then.
    QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    window->show();
    window->start();
    co_return co_await result.wait();
}
