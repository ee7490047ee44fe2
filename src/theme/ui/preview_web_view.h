#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

// How a preview web view is set up.
struct PreviewWebOptions {
    // Hide a deck page's splash and editing chrome with a style sheet injected at document start
    // (the only script such a view ever gets).
    bool hideDeckChrome = false;
    // Media may start without a gesture and plays inline.
    bool autoplayMedia = false;
};

// A web view that shows one stored document read-only, behind an interface so the panel's
// previews can be built and tested without a browser engine in their library. The page browses
// off the record, with no channel to the program, no access to local files and no new windows;
// it stays on the origin it was loaded from, and links to other http(s) places that the user
// clicks open in the system browser (never those the page's scripts open). Reports the end of
// each load of the page itself: loadFinished, loadFailed (a network error) or httpError (the
// status of an error answer); nothing is reported for the page's own resources.
class PreviewWebView : public QWidget {
    Q_OBJECT
public:
    virtual void load(const QUrl& url) = 0;
    // Runs a script in the page; `done` hears its result as text (none for no result). Not
    // called once the view is gone.
    virtual void runScript(const QString& script,
                           std::function<void(std::optional<QString>)> done) = 0;

Q_SIGNALS:
    void loadFinished();
    void loadFailed();
    void httpError(int status);
    // The page's content process ended (crashed or was killed).
    void contentProcessGone();

protected:
    explicit PreviewWebView(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};
