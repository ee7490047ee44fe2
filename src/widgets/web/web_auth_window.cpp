#include "widgets/web/web_auth_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace {

// Stops navigations to the callback scheme (server redirects included) and hands the address
// on. Page console messages are dropped: a provider's page may print anything.
class CallbackPage final : public QWebEnginePage {
public:
    CallbackPage(QWebEngineProfile* profile, QString scheme,
                 std::function<void(const QUrl&)> caught, QObject* parent)
        : QWebEnginePage(profile, parent)
        , m_scheme(std::move(scheme))
        , m_caught(std::move(caught))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (url.scheme().compare(m_scheme, Qt::CaseInsensitive) == 0) {
            m_caught(url);
            return false;
        }
        return true;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override
    {
    }

private:
    QString m_scheme;
    std::function<void(const QUrl&)> m_caught;
};

// Answers loads of the callback scheme. A page's own script that sets the location to the
// callback address never reaches acceptNavigationRequest: the engine asks the scheme's handler
// for it instead. The load is aborted (nothing is shown for it) and the address handed on.
class CallbackSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    CallbackSchemeHandler(std::function<void(const QUrl&)> caught, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent)
        , m_caught(std::move(caught))
    {
    }

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        // Out of the engine's call: the window stops its view and shows the landing page.
        QMetaObject::invokeMethod(
            this, [this, url] { m_caught(url); }, Qt::QueuedConnection);
    }

private:
    std::function<void(const QUrl&)> m_caught;
};

} // namespace

WebAuthWindow::WebAuthWindow(QUrl address, WebAuthWindowOptions options, QWidget* parent)
    : WebAuthDialog(parent)
    , m_address(std::move(address))
    , m_options(std::move(options))
{
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(520, 720);

    // Without a storage name the profile is off the record: cookies and cache live in memory
    // and die with the window.
    m_profile = m_options.preferEphemeral ? new QWebEngineProfile(this)
                                          : new QWebEngineProfile(QStringLiteral("web-auth"), this);
    if (!m_options.callbackScheme.isEmpty()) {
        m_profile->installUrlSchemeHandler(
            m_options.callbackScheme.toLatin1(),
            new CallbackSchemeHandler([this](const QUrl& url) { onCallback(url); }, m_profile));
    }
    m_view = new QWebEngineView(this);
    m_view->setPage(new CallbackPage(
        m_profile, m_options.callbackScheme, [this](const QUrl& url) { onCallback(url); }, m_view));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The window carries the provider's page title ("Access Granted" once it has ended).
    connect(m_view, &QWebEngineView::titleChanged, this, &QWidget::setWindowTitle);

    // The web view takes every key it is given, Escape included: the window's own action closes
    // it, before the page sees the key.
    auto* closeAction = new QAction(tr("Close"), this);
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &WebAuthWindow::reject);
    addAction(closeAction);

    m_limit = new QTimer(this);
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, [this] {
        if (m_ended) {
            return;
        }
        m_ended = true;
        Q_EMIT timedOut();
        close();
    });
}

// The view and its page go before the profile they use: children are deleted in the order they
// were made, and the profile was made first.
WebAuthWindow::~WebAuthWindow()
{
    delete m_view;
    m_view = nullptr;
}

void WebAuthWindow::start()
{
    m_limit->start(m_options.timeout);
    m_view->load(m_address);
}

void WebAuthWindow::onCallback(const QUrl& callback)
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_limit->stop();
    m_view->stop();
    if (!m_options.landingPageHtml.isEmpty()) {
        m_view->setHtml(m_options.landingPageHtml);
    }
    Q_EMIT callbackCaught(callback);
}

void WebAuthWindow::reject()
{
    endCancelled();
    WebAuthDialog::reject();
}

void WebAuthWindow::closeEvent(QCloseEvent* event)
{
    endCancelled();
    WebAuthDialog::closeEvent(event);
}

// Escape, the window's close button or the window closed from outside: a run without its
// callback is cancelled, once.
void WebAuthWindow::endCancelled()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_limit->stop();
    Q_EMIT cancelled();
}
