#pragma once

#include "theme/ui/elegant/camera_feed_view.h"

class QWebEngineProfile;
class QWebEngineView;

// The camera feed view of the platform's embedded browser (Qt WebEngine). No web channel is
// ever attached, so the page has no bridge into the program. Each view browses in a profile of
// its own that is off the record (cookies, storage and cache in memory, gone with the view),
// and never runs insecure content inside a secure page.
class WebEngineCameraFeedView final : public CameraFeedView {
    Q_OBJECT
public:
    explicit WebEngineCameraFeedView(QWidget* parent = nullptr);
    ~WebEngineCameraFeedView() override;

    // Tests only.
    [[nodiscard]] QWebEngineView* webViewForTesting() const { return m_view; }

    void applySettings(const CameraFeedRules::ViewSettings& settings) override;
    void loadUrl(const QString& url) override;
    void loadDocument(const QString& html, const QString& baseUrl) override;
    void injectStyleSheet(const QString& css) override;

private:
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
};
