#include "widgets/web/editor/hosted_editor_web_view.h"

#include "utils/log_categories.h"
#include "widgets/web/editor/editor_scheme_handler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

// The page side of the bridge: window.quobelHost.callHandler(name, message) reaches the
// program (calls made before the channel is up wait in order), and __quobelBridge fetches the
// data the program publishes once and hands it to the application's receive().
const char* const kEditorBridgeShim = R"js(
(function () {
  if (window.quobelHost) { return; }
  var host = null;
  var queue = [];
  var flush = function () {
    while (queue.length) { var m = queue.shift(); host.post(m[0], m[1], m[2]); }
  };
  try {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      host = channel.objects.quobelHost || null;
      if (host) { flush(); }
    });
  } catch (e) {}
  var call = function (name) {
    var hasArgument = arguments.length > 1;
    var argument = hasArgument ? arguments[1] : null;
    if (argument === undefined) { argument = null; }
    if (host) { host.post(String(name), argument, hasArgument); }
    else { queue.push([String(name), argument, hasArgument]); }
  };
  var receiverOf = function (name) {
    var r = window[name];
    return r && typeof r.receive === 'function' ? r : null;
  };
  var get = function (url, type, done) {
    var x = new XMLHttpRequest();
    x.open('GET', url);
    x.responseType = type;
    x.onload = function () { done(x.status === 200 || x.status === 0 ? x.response : null); };
    x.onerror = function () { done(null); };
    x.send();
  };
  Object.defineProperty(window, 'quobelHost', {
    value: Object.freeze({ callHandler: call }), writable: false, configurable: false });
  Object.defineProperty(window, '__quobelBridge', { writable: false, configurable: false,
    value: Object.freeze({
      pull: function (receiver, url) {
        get(url, 'text', function (text) {
          if (typeof text !== 'string') { return; }
          var r = receiverOf(receiver);
          if (r) { r.receive(JSON.parse(text)); }
        });
      },
      pullBytes: function (receiver, type, assetId, url, mime) {
        get(url, 'blob', function (blob) {
          if (!blob) { return; }
          var reader = new FileReader();
          reader.onload = function () {
            var s = String(reader.result);
            var r = receiverOf(receiver);
            if (r) {
              r.receive({ type: type,
                payload: { assetId: assetId, base64: s.slice(s.indexOf(',') + 1), mime: mime } });
            }
          };
          reader.readAsDataURL(blob);
        });
      }
    }) });
})();
)js";

QString editorChannelClient()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcUi, "[HostedEditorWebView] the web channel client library is missing");
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return source;
}

} // namespace

HostedEditorWebPage::HostedEditorWebPage(QWebEngineProfile* profile, EditorSchemeHandler* scheme,
                                         QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_scheme(scheme)
{
}

bool HostedEditorWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                                  bool isMainFrame)
{
    if (!m_scheme->isSiteUrl(url)) {
        return false;
    }
    if (!isMainFrame) {
        return false;
    }
    if (m_allowNext || type == NavigationTypeReload) {
        m_allowNext = false;
        return true;
    }
    return false;
}

QWebEnginePage* HostedEditorWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

void HostedEditorChannelHost::post(const QString& handler, const QJsonValue& argument,
                                   bool hasArgument)
{
    if (!hasArgument) {
        Q_EMIT posted(handler, QByteArray());
        return;
    }
    // Wrapped in an array so that a bare text or number survives the document form.
    const QByteArray wrapped = QJsonDocument(QJsonArray{argument}).toJson(QJsonDocument::Compact);
    Q_EMIT posted(handler, wrapped.mid(1, wrapped.size() - 2));
}

HostedEditorWebView::HostedEditorWebView(QWidget* parent)
    : HostedEditorView(parent)
    // Without a storage name the profile is off the record: nothing of the editor is kept.
    , m_profile(new QWebEngineProfile(this))
    , m_scheme(new EditorSchemeHandler(this))
    , m_view(new QWebEngineView(this))
    , m_page(new HostedEditorWebPage(m_profile, m_scheme, m_view))
    , m_channel(new QWebChannel(this))
    , m_host(new HostedEditorChannelHost(this))
{
    setObjectName(QStringLiteral("HostedEditorWebView"));
    m_profile->installUrlSchemeHandler(HostedEditorScheme::kScheme, m_scheme);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);

    m_channel->registerObject(QStringLiteral("quobelHost"), m_host);
    m_page->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    QWebEngineScript shim;
    shim.setName(QStringLiteral("quobel-editor-bridge"));
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    shim.setWorldId(QWebEngineScript::MainWorld);
    shim.setRunsOnSubFrames(false);
    shim.setSourceCode(editorChannelClient() + QString::fromUtf8(kEditorBridgeShim));
    m_page->scripts().insert(shim);

    connect(m_host, &HostedEditorChannelHost::posted, this, &HostedEditorWebView::onPosted);
    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                const bool httpFailure =
                    info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                    info.errorCode() >= 400;
                switch (info.status()) {
                case QWebEngineLoadingInfo::LoadSucceededStatus:
                case QWebEngineLoadingInfo::LoadStoppedStatus:
                    Q_EMIT loadStopped();
                    break;
                case QWebEngineLoadingInfo::LoadFailedStatus:
                    if (httpFailure) {
                        Q_EMIT httpError(info.errorCode());
                    } else {
                        Q_EMIT loadFailed();
                    }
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
HostedEditorWebView::~HostedEditorWebView()
{
    delete m_view;
    m_view = nullptr;
}

void HostedEditorWebView::loadSite(const HostedEditorSite& site)
{
    m_scheme->setSite(site);
    m_page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture,
                                     !site.mediaWithoutGesture);
    m_page->allowNextLoad();
    m_page->load(m_scheme->rootUrl());
}

void HostedEditorWebView::reload()
{
    m_page->allowNextLoad();
    m_page->load(m_scheme->rootUrl());
}

void HostedEditorWebView::runScript(const QString& statement)
{
    m_page->runJavaScript(statement, QWebEngineScript::MainWorld);
}

QUrl HostedEditorWebView::publishOnce(QByteArray bytes, QByteArray mimeType)
{
    return m_scheme->publishOnce(std::move(bytes), std::move(mimeType));
}

void HostedEditorWebView::crashContentForTesting()
{
#ifdef Q_OS_UNIX
    const qint64 pid = m_page->renderProcessPid();
    if (pid > 0) {
        ::kill(pid_t(pid), SIGKILL);
    }
#endif
}

QWebEnginePage* HostedEditorWebView::page() const
{
    return m_page;
}

void HostedEditorWebView::onPosted(const QString& handler, const QByteArray& argumentJson)
{
    // Only the site's own page, under the handler name the site declares, is heard.
    if (handler != m_scheme->site().handlerName || !m_scheme->isSiteUrl(m_page->url())) {
        return;
    }
    Q_EMIT messageReceived(argumentJson);
}
