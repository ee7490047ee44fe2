#include "theme/ui/web_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPluginLoader>

#if QT_CONFIG(opengl)
#include <QOpenGLContext>
#endif

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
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
    bool tried = false;
    QObject* plugin = nullptr;
    QString error;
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
    if (qt_gl_global_share_context() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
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

QString webModuleOwnLibraryDirectory()
{
#if defined(Q_OS_UNIX)
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&webModuleOwnLibraryDirectory), &info) != 0 &&
        info.dli_fname != nullptr) {
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    }
#endif
    return {};
}

} // namespace

QString WebModule::fileName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("keld_web.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libkeld_web.dylib");
#else
    return QStringLiteral("libkeld_web.so");
#endif
}

QStringList WebModule::searchDirectories()
{
    QStringList directories;
    const auto add = [&directories](const QString& directory) {
        if (directory.isEmpty()) {
            return;
        }
        const QString clean = QDir::cleanPath(QDir(directory).absolutePath());
        if (!directories.contains(clean)) {
            directories.append(clean);
        }
    };
    if (QCoreApplication::instance()) {
        add(QCoreApplication::applicationDirPath());
    }
    add(webModuleOwnLibraryDirectory());
    return directories;
}

QObject* WebModule::instance()
{
    auto& state = webModuleState();
    if (state.tried) {
        return state.plugin;
    }
    state.tried = true;
    const QStringList directories = searchDirectories();
    QString path;
    for (const QString& directory : directories) {
        const QString candidate = QDir(directory).filePath(fileName());
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        state.error = QStringLiteral("the web module %1 is missing (looked in %2)")
                          .arg(fileName(), directories.join(QStringLiteral(", ")));
        qWarning("[WebModule] %s", qPrintable(state.error));
        return nullptr;
    }
    webModulePrepareGraphics();
    // The loader stays for the run: the module is never unloaded.
    auto* loader = new QPluginLoader(path, QCoreApplication::instance());
    QObject* plugin = loader->instance();
    auto* factory = qobject_cast<WebViewFactory*>(plugin);
    if (!factory) {
        state.error = plugin ? QStringLiteral("%1 is not the web module").arg(path)
                             : QStringLiteral("the web module %1 cannot be loaded: %2")
                                   .arg(path, loader->errorString());
        qWarning("[WebModule] %s", qPrintable(state.error));
        return nullptr;
    }
    factory->registerSchemes(state.schemes);
    state.plugin = plugin;
    return plugin;
}

WebViewFactory* WebModule::views()
{
    return get<WebViewFactory>();
}

bool WebModule::isLoaded()
{
    return webModuleState().plugin != nullptr;
}

QString WebModule::errorText()
{
    return webModuleState().error;
}

void WebModule::addUrlScheme(const QString& scheme)
{
    auto& state = webModuleState();
    if (scheme.isEmpty() || state.schemes.contains(scheme)) {
        return;
    }
    state.schemes.append(scheme);
    if (auto* factory = qobject_cast<WebViewFactory*>(state.plugin)) {
        factory->registerSchemes({scheme});
    }
}
