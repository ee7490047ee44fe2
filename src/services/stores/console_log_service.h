#pragma once

#include "models/console_log_entry.h"

#include <QList>
#include <QObject>
#include <QString>

// The newest console lines of the running program, kept in memory for the developer console.
// After initialize() every Qt message of every category is recorded as printed (debug and
// info lines at `info`, warnings at `warning`, critical and fatal at `error`) and then handed
// on to the handler that was installed before. Parts also record entries directly with log().
// Nothing reaches the disk. Every line is redacted (redactSensitive) before it is kept, and a
// printed one before it is handed on, so the previous handler (stderr) never sees a credential.
// Only the interface thread records; messages printed on other threads are recorded when they
// reach it.
class ConsoleLogService final : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kCapacity = 2000;

    [[nodiscard]] static ConsoleLogService& instance();

    // Installs the message handler; later calls do nothing.
    void initialize();
    [[nodiscard]] bool isInitialized() const { return m_initialized; }

    // Records "[tag] message", or the bare message when the tag is empty, redacted. Not printed.
    void log(const QString& message, LogLevel level, const QString& tag = {});
    void info(const QString& message, const QString& tag = {});
    void warn(const QString& message, const QString& tag = {});
    void error(const QString& message, const QString& tag = {});

    // Oldest first, at most kCapacity.
    [[nodiscard]] QList<ConsoleLogEntry> logs() const { return m_entries; }

    // Removes every entry; emits nothing.
    void clear();

    // Tests only: uninstalls the handler (when it is still the newest one), clears the entries
    // and allows initialize() again.
    void resetForTesting();

    ~ConsoleLogService() override;

Q_SIGNALS:
    // Emitted synchronously, in recording order, for every entry recorded after a listener
    // connected; connect with Qt::QueuedConnection to receive it from the event loop. A
    // message printed inside a listener is passed on but not recorded.
    void entryRecorded(const ConsoleLogEntry& entry);

private:
    ConsoleLogService();
    // Expects the text redacted.
    void record(const QString& message, LogLevel level);
    void uninstall();
    static void handleMessage(QtMsgType type, const QMessageLogContext& context,
                              const QString& message);

    QList<ConsoleLogEntry> m_entries;
    bool m_initialized = false;
};
