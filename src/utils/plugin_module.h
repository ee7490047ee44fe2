#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

// A part of the program built as a plugin of its own (a shared library beside the executable)
// and loaded the first time a screen needs it, so that the heavy libraries it links are mapped
// only then. It is looked for beside the executable, then beside the library this loader lives
// in, the core library (the build tree's tests find it there), and nowhere else: no environment
// variable or setting can point the program at other code. A module that is missing or fails to
// load is reported once in the log; every caller then gets null and errorText() says why. A
// failed load is not retried, and a loaded module is never unloaded. Any thread may ask for the
// module (the first to ask loads it under a lock while the others wait); the entry object belongs
// to the application object's thread whichever thread loaded it. The application object must
// exist.
class PluginModule final {
public:
    // `baseName` is the library's name without prefix or suffix ("keld_web"); `title` names the
    // module in messages ("web module"); `accepts` tells the module's entry object from another
    // plugin's.
    PluginModule(QString baseName, QString title, std::function<bool(QObject*)> accepts);

    // The module's entry object, loading it on the first call; null when it cannot be loaded.
    // `beforeLoad` runs once, right before the library is loaded (not when it is missing).
    [[nodiscard]] QObject* instance(const std::function<void()>& beforeLoad = {});
    [[nodiscard]] bool isLoaded() const { return m_plugin.load() != nullptr; }
    // Whether a load was tried (it may have failed).
    [[nodiscard]] bool wasTried() const { return m_tried.load(); }
    // Why the module could not be loaded; empty while it loads or has not been asked for.
    [[nodiscard]] QString errorText() const;

    // The library's file name on this platform ("libkeld_web.so").
    [[nodiscard]] QString fileName() const;
    // Where the library is looked for, in order.
    [[nodiscard]] static QStringList searchDirectories();

private:
    QString m_baseName;
    QString m_title;
    std::function<bool(QObject*)> m_accepts;
    // Held while the module is looked for and loaded, and to read or write m_error.
    mutable std::mutex m_mutex;
    std::atomic<bool> m_tried = false;
    std::atomic<QObject*> m_plugin = nullptr;
    QString m_error;
};
