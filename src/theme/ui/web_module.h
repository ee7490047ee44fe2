#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class CameraFeedView;
class PreviewWebView;
class QWidget;
struct PreviewWebOptions;

// What the web module makes. The module (libkeld_web) holds every use of the web engine, so the
// program maps the engine's libraries only once a screen asks for its first web view.
class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;

    // Registers the program's own URL schemes (secure, path syntax) with the engine. Called once,
    // right after the module loads and before any view exists: the engine ignores later ones.
    virtual void registerSchemes(const QStringList& schemes) = 0;
    // A camera feed view in a browsing profile of its own that is off the record.
    [[nodiscard]] virtual CameraFeedView* createCameraFeedView(QWidget* parent) = 0;
    // A read-only view of a stored document (a deck, a magazine issue), off the record.
    [[nodiscard]] virtual PreviewWebView* createPreviewWebView(const PreviewWebOptions& options,
                                                               QWidget* parent) = 0;

protected:
    WebViewFactory() = default;
    WebViewFactory(const WebViewFactory&) = default;
    WebViewFactory& operator=(const WebViewFactory&) = default;
};

#define KELD_WEB_VIEW_FACTORY_IID "app.keld.WebViewFactory/1.1"
Q_DECLARE_INTERFACE(WebViewFactory, KELD_WEB_VIEW_FACTORY_IID)

// Loads the web module on first use. It is looked for beside the executable, then beside the
// program's core library (the build tree's tests find it there), and nowhere else: no
// environment variable or setting can point the program at other code. Before the module loads,
// the shared OpenGL context that the engine composes with is made (the only GL context the
// program creates itself). Where it cannot be made, or its renderer draws on the processor, the
// module has the web views drawn in software (WebGraphics, in the module). A module that
// is missing or fails to load is reported once in the log; every caller then gets null and
// errorText() says why. UI thread only, with the application object created.
class WebModule final {
public:
    WebModule() = delete;

    // The module's plugin object, loading it on the first call; null when it cannot be loaded
    // (a failed load is not retried).
    [[nodiscard]] static QObject* instance();
    // The module's view factory; null when the module cannot be loaded.
    [[nodiscard]] static WebViewFactory* views();
    template <class Interface> [[nodiscard]] static Interface* get()
    {
        return qobject_cast<Interface*>(instance());
    }
    [[nodiscard]] static bool isLoaded();
    // Why the module could not be loaded; empty while it loads or has not been asked for.
    [[nodiscard]] static QString errorText();

    // A scheme for registerSchemes(); may be called before the application object exists. After
    // the load it is handed on at once (too late once a view exists).
    static void addUrlScheme(const QString& scheme);

    // The module's file name on this platform ("libkeld_web.so").
    [[nodiscard]] static QString fileName();
    // Where the module is looked for, in order.
    [[nodiscard]] static QStringList searchDirectories();
};
