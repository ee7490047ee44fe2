#include "utils/plugin_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QThread>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

#include <utility>

namespace {

QString pluginModuleOwnLibraryDirectory()
{
#if defined(Q_OS_UNIX)
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&pluginModuleOwnLibraryDirectory), &info) != 0 &&
        info.dli_fname != nullptr) {
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    }
#endif
    return {};
}

} // namespace

PluginModule::PluginModule(QString baseName, QString title, std::function<bool(QObject*)> accepts)
    : m_baseName(std::move(baseName))
    , m_title(std::move(title))
    , m_accepts(std::move(accepts))
{
}

QString PluginModule::fileName() const
{
#if defined(Q_OS_WIN)
    return m_baseName + QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("lib") + m_baseName + QStringLiteral(".dylib");
#else
    return QStringLiteral("lib") + m_baseName + QStringLiteral(".so");
#endif
}

QStringList PluginModule::searchDirectories()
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
    add(pluginModuleOwnLibraryDirectory());
    return directories;
}

QString PluginModule::errorText() const
{
    const std::lock_guard lock(m_mutex);
    return m_error;
}

QObject* PluginModule::instance(const std::function<void()>& beforeLoad)
{
    if (QObject* loaded = m_plugin.load()) {
        return loaded;
    }
    // A load that another thread runs now ends before the lock is released.
    const std::lock_guard lock(m_mutex);
    if (m_tried.load()) {
        return m_plugin.load();
    }
    m_tried.store(true);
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
        m_error = QStringLiteral("the %1 %2 is missing (looked in %3)")
                      .arg(m_title, fileName(), directories.join(QStringLiteral(", ")));
        qWarning("[PluginModule] %s", qPrintable(m_error));
        return nullptr;
    }
    if (beforeLoad) {
        beforeLoad();
    }
    // The loader stays for the run: the module is never unloaded. Another thread than the
    // application object's cannot give it that parent, and leaves it without one.
    QCoreApplication* app = QCoreApplication::instance();
    const bool onAppThread = app && app->thread() == QThread::currentThread();
    auto* loader = new QPluginLoader(path, onAppThread ? app : nullptr);
    QObject* plugin = loader->instance();
    if (!plugin || !m_accepts || !m_accepts(plugin)) {
        m_error = plugin ? QStringLiteral("%1 is not the %2").arg(path, m_title)
                         : QStringLiteral("the %1 %2 cannot be loaded: %3")
                               .arg(m_title, path, loader->errorString());
        qWarning("[PluginModule] %s", qPrintable(m_error));
        return nullptr;
    }
    if (app && !onAppThread) {
        plugin->moveToThread(app->thread());
    }
    m_plugin.store(plugin);
    return plugin;
}
