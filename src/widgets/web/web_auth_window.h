#pragma once

#include "widgets/auth/web_auth_dialog.h"

#include <QUrl>

class QTimer;
class QWebEngineProfile;
class QWebEngineView;

// The window of one web sign-in (see WebAuthDialog): a private browsing profile (nothing
// survives the window) with its own web view.
class WebAuthWindow final : public WebAuthDialog {
    Q_OBJECT
public:
    WebAuthWindow(QUrl address, WebAuthWindowOptions options, QWidget* parent = nullptr);
    ~WebAuthWindow() override;

    void start() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onCallback(const QUrl& callback);
    void endCancelled();

    QUrl m_address;
    WebAuthWindowOptions m_options;
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
    QTimer* m_limit = nullptr;
    bool m_ended = false;
};
