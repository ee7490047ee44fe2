#include "widgets/web/web_module_plugin.h"

#include "widgets/web/editor/editor_scheme_handler.h"
#include "widgets/web/editor/hosted_editor_web_view.h"
#include "widgets/web/studio/web_engine_deck_editor_view.h"
#include "widgets/web/web_auth_window.h"
#include "widgets/web/web_engine_camera_feed_view.h"
#include "widgets/web/web_engine_preview_view.h"
#include "widgets/web/web_graphics.h"

#include <QWebEngineUrlScheme>

WebModulePlugin::WebModulePlugin(QObject* parent)
    : QObject(parent)
{
    // Made once, when the module loads: before the first web view, where the choice still holds.
    WebGraphics::chooseSceneGraph();
}

void WebModulePlugin::registerSchemes(const QStringList& schemes)
{
    for (const QString& scheme : schemes) {
        if (scheme == QLatin1String(HostedEditorScheme::kScheme)) {
            EditorSchemeHandler::registerWithEngine();
            continue;
        }
        QWebEngineUrlScheme entry(scheme.toLatin1());
        entry.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        entry.setFlags(QWebEngineUrlScheme::SecureScheme);
        QWebEngineUrlScheme::registerScheme(entry);
    }
}

CameraFeedView* WebModulePlugin::createCameraFeedView(QWidget* parent)
{
    return new WebEngineCameraFeedView(parent);
}

PreviewWebView* WebModulePlugin::createPreviewWebView(const PreviewWebOptions& options,
                                                      QWidget* parent)
{
    return new WebEnginePreviewView(options, parent);
}

WebAuthDialog* WebModulePlugin::createAuthDialog(QUrl address, WebAuthWindowOptions options,
                                                 QWidget* parent)
{
    return new WebAuthWindow(std::move(address), std::move(options), parent);
}

HostedEditorView* WebModulePlugin::createHostedEditorView(QWidget* parent)
{
    return new HostedEditorWebView(parent);
}

DeckEditorWebView* WebModulePlugin::createDeckEditorView(QWidget* parent)
{
    return new WebEngineDeckEditorView(parent);
}
