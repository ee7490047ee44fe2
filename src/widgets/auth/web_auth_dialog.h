#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <chrono>

// Settings of one sign-in window.
struct WebAuthWindowOptions {
    // The scheme of the address that ends the run ("<brand>-auth").
    QString callbackScheme;
    std::chrono::milliseconds timeout = std::chrono::seconds(300);
    // A private browsing profile that keeps no cookies of earlier runs.
    bool preferEphemeral = true;
    // Shown in the window once the callback has been caught; empty shows nothing.
    QString landingPageHtml = {};
};

// The window of one web sign-in, made by the web module. The first navigation to an address of
// the callback scheme ends the run: the window emits callbackCaught() once, with that address,
// and shows the landing page. Closing the window before that emits cancelled(); the time limit
// emits timedOut(). Exactly one of the three is emitted. The callback carries tokens: it is
// handed on, never logged.
class WebAuthDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Loads the address and starts the time limit.
    virtual void start() = 0;

Q_SIGNALS:
    void callbackCaught(const QUrl& callback);
    void cancelled();
    void timedOut();
};

// The part of the web module that makes sign-in windows.
class WebAuthDialogFactory {
public:
    virtual ~WebAuthDialogFactory() = default;

    // A window with a private browsing profile of its own (nothing survives the window unless
    // the options ask to keep the profile).
    [[nodiscard]] virtual WebAuthDialog*
    createAuthDialog(QUrl address, WebAuthWindowOptions options, QWidget* parent) = 0;

protected:
    WebAuthDialogFactory() = default;
    WebAuthDialogFactory(const WebAuthDialogFactory&) = default;
    WebAuthDialogFactory& operator=(const WebAuthDialogFactory&) = default;
};

#define KELD_WEB_AUTH_DIALOG_FACTORY_IID "app.keld.WebAuthDialogFactory/1.1"
Q_DECLARE_INTERFACE(WebAuthDialogFactory, KELD_WEB_AUTH_DIALOG_FACTORY_IID)
