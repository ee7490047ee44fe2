#pragma once

#include "utils/camera_feed_rules.h"

#include <QString>
#include <QWidget>

// The web view of one camera feed, behind an interface so the tile can be shown and tested
// without a browser engine. A view loads once (an address or a document) and reports the end
// of that load once per load: loadSucceeded, or loadFailed for a network error or an HTTP error
// response.
class CameraFeedView : public QWidget {
    Q_OBJECT
public:
    explicit CameraFeedView(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

    virtual void applySettings(const CameraFeedRules::ViewSettings& settings) = 0;
    virtual void loadUrl(const QString& url) = 0;
    virtual void loadDocument(const QString& html, const QString& baseUrl) = 0;
    // Adds a style sheet to the loaded page.
    virtual void injectStyleSheet(const QString& css) = 0;

Q_SIGNALS:
    void loadSucceeded();
    void loadFailed();
};
