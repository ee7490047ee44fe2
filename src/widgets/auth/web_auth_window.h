#pragma once

#include "services/web_authenticator.h"

#include <QDialog>
#include <QUrl>

class QTimer;
class QWebEngineProfile;
class QWebEngineView;

// The window of one web sign-in: a private browsing profile (nothing survives the window) with
// its own web view. The first navigation to an address of the callback scheme ends the run: the
// window emits callbackCaught() once, with that address, and shows the landing page. Closing the
// window before that emits cancelled(); the time limit emits timedOut(). Exactly one of the three
// is emitted. The callback carries tokens: it is handed on, never logged.
class WebAuthWindow final : public QDialog {
    Q_OBJECT
public:
    WebAuthWindow(QUrl address, WebAuthOptions options, QWidget* parent = nullptr);
    ~WebAuthWindow() override;

    // Loads the address and starts the time limit.
    void start();

Q_SIGNALS:
    void callbackCaught(const QUrl& callback);
    void cancelled();
    void timedOut();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onCallback(const QUrl& callback);

    QUrl m_address;
    WebAuthOptions m_options;
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
    QTimer* m_limit = nullptr;
    bool m_ended = false;
};
