#include "theme/ui/web_module.h"

#include "utils/plugin_module.h"

#include <QCoreApplication>
#include <QGuiApplication>

#if QT_CONFIG(opengl)
#include <QOpenGLContext>
#endif

#if QT_CONFIG(opengl)
QT_BEGIN_NAMESPACE
// Exported by QtGui without a public header; the web engine itself reaches its share context so.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE
#endif

namespace {

struct WebModuleState {
    PluginModule module{
        QStringLiteral("keld_web"), QStringLiteral("web module"),
        [](QObject* plugin) { return qobject_cast<WebViewFactory*>(plugin) != nullptr; }};
    QStringList schemes;
};

WebModuleState& webModuleState()
{
    static WebModuleState state;
    return state;
}

#if QT_CONFIG(opengl)
QOpenGLContext* g_webModuleShareContext = nullptr;

void webModuleDropShareContext()
{
    if (qt_gl_global_share_context() == g_webModuleShareContext) {
        qt_gl_set_global_share_context(nullptr);
    }
    delete g_webModuleShareContext;
    g_webModuleShareContext = nullptr;
}
#endif

// What the engine would otherwise ask for before the application object exists: the context
// every GL context of the program shares with, so that the engine's frames can be composed in
// the window. Made here, on first use, so that a start without a web view creates no GL context.
void webModulePrepareGraphics()
{
#if QT_CONFIG(opengl)
    if (qt_gl_global_share_context() ||
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return;
    }
    g_webModuleShareContext = new QOpenGLContext;
    g_webModuleShareContext->setFormat(QSurfaceFormat::defaultFormat());
    // Without GL (no display, a platform without it) creation fails and the engine draws in
    // software; the context is still set, as the engine's own start-up does.
    g_webModuleShareContext->create();
    qAddPostRoutine(webModuleDropShareContext);
    qt_gl_set_global_share_context(g_webModuleShareContext);
    // Qt::AA_ShareOpenGLContexts is left unset: it may only be set before the application object
    // exists (where it would make this context at start), and the engine needs only the context.
#endif
}

} // namespace

QString WebModule::fileName()
{
    return webModuleState().module.fileName();
}

QStringList WebModule::searchDirectories()
{
    return PluginModule::searchDirectories();
}

QObject* WebModule::instance()
{
    auto& state = webModuleState();
    const bool first = !state.module.wasTried();
    QObject* plugin = state.module.instance(webModulePrepareGraphics);
    if (auto* factory = qobject_cast<WebViewFactory*>(plugin); factory && first) {
        factory->registerSchemes(state.schemes);
    }
    return plugin;
}

WebViewFactory* WebModule::views()
{
    return get<WebViewFactory>();
}

bool WebModule::isLoaded()
{
    return webModuleState().module.isLoaded();
}

QString WebModule::errorText()
{
    return webModuleState().module.errorText();
}

void WebModule::addUrlScheme(const QString& scheme)
{
    auto& state = webModuleState();
    if (scheme.isEmpty() || state.schemes.contains(scheme)) {
        return;
    }
    state.schemes.append(scheme);
    if (!state.module.isLoaded()) {
        return;
    }
    if (auto* factory = qobject_cast<WebViewFactory*>(state.module.instance())) {
        factory->registerSchemes({scheme});
    }
}
