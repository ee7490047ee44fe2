#include "widgets/web/web_engine_camera_feed_view.h"

#include "theme/app_theme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

WebEngineCameraFeedView::WebEngineCameraFeedView(QWidget* parent)
    : CameraFeedView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a storage name the profile is off the record.
    m_profile = new QWebEngineProfile(this);
    m_view = new QWebEngineView(this);
    m_view->setPage(new QWebEnginePage(m_profile, m_view));
    m_view->page()->setBackgroundColor(AppTheme::tokens(this).mediaShade);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_view);
    connect(m_view->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                switch (info.status()) {
                case QWebEngineLoadingInfo::LoadSucceededStatus:
                    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                        info.errorCode() >= 400) {
                        Q_EMIT loadFailed();
                    } else {
                        Q_EMIT loadSucceeded();
                    }
                    break;
                case QWebEngineLoadingInfo::LoadFailedStatus:
                    Q_EMIT loadFailed();
                    break;
                case QWebEngineLoadingInfo::LoadStartedStatus:
                case QWebEngineLoadingInfo::LoadStoppedStatus:
                    break;
                }
            });
}

// The page goes before the profile it browses in.
WebEngineCameraFeedView::~WebEngineCameraFeedView()
{
    delete m_view;
    m_view = nullptr;
}

void WebEngineCameraFeedView::applySettings(const CameraFeedRules::ViewSettings& settings)
{
    QWebEngineSettings* web = m_view->settings();
    web->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture,
                      !settings.mediaPlaysWithoutGesture);
    web->setAttribute(QWebEngineSettings::AllowRunningInsecureContent,
                      settings.allowInsecureContent);
    web->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, settings.localFileAccess);
    web->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls,
                      settings.localFileAccess);
    web->setAttribute(QWebEngineSettings::ShowScrollBars, settings.scrollBars);
}

void WebEngineCameraFeedView::loadUrl(const QString& url)
{
    m_view->load(QUrl(url));
}

void WebEngineCameraFeedView::loadDocument(const QString& html, const QString& baseUrl)
{
    m_view->setHtml(html, QUrl(baseUrl));
}

void WebEngineCameraFeedView::injectStyleSheet(const QString& css)
{
    // The sheet travels as a JSON string literal, so nothing in it can end the script.
    const QByteArray literal = QJsonDocument(QJsonArray{css}).toJson(QJsonDocument::Compact);
    const QString script =
        QStringLiteral("(function(){var s=document.createElement('style');s.textContent=%1[0];"
                       "(document.head||document.documentElement).appendChild(s);})();")
            .arg(QString::fromUtf8(literal));
    m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}
