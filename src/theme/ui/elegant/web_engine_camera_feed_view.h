#pragma once

#include "theme/ui/elegant/camera_feed_view.h"

class QWebEngineView;

// The camera feed view of the platform's embedded browser (Qt WebEngine). No web channel is
// ever attached, so the page has no bridge into the program.
class WebEngineCameraFeedView final : public CameraFeedView {
    Q_OBJECT
public:
    explicit WebEngineCameraFeedView(QWidget* parent = nullptr);

    void applySettings(const CameraFeedRules::ViewSettings& settings) override;
    void loadUrl(const QString& url) override;
    void loadDocument(const QString& html, const QString& baseUrl) override;
    void injectStyleSheet(const QString& css) override;

private:
    QWebEngineView* m_view = nullptr;
};
