#include "widgets/web/web_engine_preview_view.h"

#include "utils/log_categories.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/web/studio/sorel_chrome_css.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

PreviewWebPage::PreviewWebPage(QWebEngineProfile* profile, QObject* parent)
    : DeckWebPage(profile, parent)
{
}

bool PreviewWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!web && scheme != QLatin1String("about") && scheme != QLatin1String("data") &&
        scheme != QLatin1String("blob")) {
        return false;
    }
    if (isMainFrame && type == NavigationTypeRedirect) {
        // A redirect of the load the program asked for.
        return web;
    }
    if (DeckWebPage::acceptNavigationRequest(url, type, isMainFrame)) {
        return true;
    }
    if (type == NavigationTypeLinkClicked && web) {
        if (!takeGesture()) {
            qCWarning(lcUi,
                      "[PreviewWebPage] dropped a link to %s that no click in the view opened",
                      qPrintable(originOf(url)));
            return false;
        }
        try {
            if (const auto& launch = ChatLinkEnvironment::current().launch) {
                (void)launch(url);
            }
        } catch (...) {
            // The link stays unopened; the page keeps its place.
        }
    }
    return false;
}

QWebEnginePage* PreviewWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

bool PreviewWebPage::takeGesture()
{
    const bool fresh = m_gesture.isValid() && m_gesture.elapsed() <= kGestureWindowMs;
    m_gesture.invalidate();
    return fresh;
}

WebEnginePreviewView::WebEnginePreviewView(const PreviewWebOptions& options, QWidget* parent)
    : PreviewWebView(parent)
    // Without a storage name the profile is off the record.
    , m_profile(new QWebEngineProfile(this))
    , m_view(new QWebEngineView(this))
    , m_page(new PreviewWebPage(m_profile, m_view))
{
    setObjectName(QStringLiteral("PreviewWebView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    setFocusProxy(m_view);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, !options.autoplayMedia);
    if (options.hideDeckChrome) {
        m_page->addDeckScripts(SorelChromeCss::userScripts(SorelChromeCss::deckViewCss()));
    }
    layout->addWidget(m_view);
    // The view's render widget (its focus proxy) gets the mouse and keys; it is made and remade
    // with the page's render process, so every child the view gains is watched.
    watch(m_view);
    for (QObject* child : m_view->children()) {
        watch(child);
    }
    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                const bool httpFailure =
                    info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                    info.errorCode() >= 400;
                switch (info.status()) {
                case QWebEngineLoadingInfo::LoadSucceededStatus:
                case QWebEngineLoadingInfo::LoadFailedStatus:
                    if (httpFailure) {
                        Q_EMIT httpError(info.errorCode());
                    } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
                        Q_EMIT loadFailed();
                    } else {
                        Q_EMIT loadFinished();
                    }
                    break;
                case QWebEngineLoadingInfo::LoadStoppedStatus:
                    Q_EMIT loadFinished();
                    break;
                case QWebEngineLoadingInfo::LoadStartedStatus:
                    break;
                }
            });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus) {
                    Q_EMIT contentProcessGone();
                }
            });
}

// The page goes before the profile it browses in.
WebEnginePreviewView::~WebEnginePreviewView()
{
    delete m_view;
    m_view = nullptr;
}

void WebEnginePreviewView::watch(QObject* object)
{
    if (object && object->isWidgetType()) {
        object->installEventFilter(this);
    }
}

bool WebEnginePreviewView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == m_view) {
            watch(static_cast<QChildEvent*>(event)->child());
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_page->noteUserGesture();
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_page->noteUserGesture();
        }
        break;
    }
    default:
        break;
    }
    return PreviewWebView::eventFilter(watched, event);
}

void WebEnginePreviewView::load(const QUrl& url)
{
    m_page->openDeck(url);
}

void WebEnginePreviewView::runScript(const QString& script,
                                     std::function<void(std::optional<QString>)> done)
{
    QPointer<WebEnginePreviewView> self(this);
    m_page->runJavaScript(script, [self, done = std::move(done)](const QVariant& value) {
        if (!self || !done) {
            return;
        }
        if (!value.isValid() || value.isNull()) {
            done(std::nullopt);
            return;
        }
        done(value.toString());
    });
}
