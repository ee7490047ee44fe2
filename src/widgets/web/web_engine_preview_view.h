#pragma once

#include "theme/ui/preview_web_view.h"
#include "widgets/web/studio/deck_web_page.h"

#include <QElapsedTimer>

class QWebEngineProfile;
class QWebEngineView;

// The page of a preview: a deck page (scripts only on the loaded origin, the page kept on it)
// that also sends a clicked link to another http(s) place to the system browser, refuses every
// other scheme and opens no windows. The engine reports a script's `location.href = ...` or
// `link.click()` as a clicked link too, so an address goes out only right after a user gesture
// in the view (noteUserGesture), and one address per gesture; every other is dropped.
class PreviewWebPage final : public DeckWebPage {
    Q_OBJECT
public:
    // How long after a gesture its one address may still go out.
    static constexpr qint64 kGestureWindowMs = 2000;

    PreviewWebPage(QWebEngineProfile* profile, QObject* parent);

    // A mouse button released or Enter pressed in the view: the next clicked link to another
    // place, within the window, is the user's.
    void noteUserGesture() { m_gesture.start(); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    // Spends the last gesture; false when none is left or it is too old.
    bool takeGesture();

    QElapsedTimer m_gesture;
};

// The preview web view over the web engine, in a browsing profile of its own that is off the
// record.
class WebEnginePreviewView final : public PreviewWebView {
    Q_OBJECT
public:
    WebEnginePreviewView(const PreviewWebOptions& options, QWidget* parent = nullptr);
    ~WebEnginePreviewView() override;

    void load(const QUrl& url) override;
    void runScript(const QString& script,
                   std::function<void(std::optional<QString>)> done) override;
    [[nodiscard]] PreviewWebPage* page() const { return m_page; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    QWebEngineProfile* m_profile;
    QWebEngineView* m_view;
    PreviewWebPage* m_page;
};
