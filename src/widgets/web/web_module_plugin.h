#pragma once

#include "theme/ui/deck_editor_web_view.h"
#include "theme/ui/web_module.h"
#include "widgets/auth/web_auth_dialog.h"
#include "widgets/editor_host/hosted_editor_view.h"

#include <QObject>

// The entry of the web module: the one object the program reaches the web engine through.
class WebModulePlugin final : public QObject,
                              public WebViewFactory,
                              public WebAuthDialogFactory,
                              public HostedEditorFactory,
                              public DeckEditorViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELD_WEB_VIEW_FACTORY_IID)
    Q_INTERFACES(WebViewFactory WebAuthDialogFactory HostedEditorFactory DeckEditorViewFactory)
public:
    explicit WebModulePlugin(QObject* parent = nullptr);

    void registerSchemes(const QStringList& schemes) override;
    [[nodiscard]] CameraFeedView* createCameraFeedView(QWidget* parent) override;
    [[nodiscard]] PreviewWebView* createPreviewWebView(const PreviewWebOptions& options,
                                                       QWidget* parent) override;
    [[nodiscard]] WebAuthDialog* createAuthDialog(QUrl address, WebAuthWindowOptions options,
                                                  QWidget* parent) override;
    [[nodiscard]] HostedEditorView* createHostedEditorView(QWidget* parent) override;
    [[nodiscard]] DeckEditorWebView* createDeckEditorView(QWidget* parent) override;
};
