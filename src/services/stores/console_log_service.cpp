#include "services/stores/console_log_service.h"

#include "utils/log_redaction.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>

namespace {

// Read by the handler on any thread.
std::atomic<ConsoleLogService*> s_active{nullptr};
std::atomic<QtMessageHandler> s_previous{nullptr};
// True while our handler is reachable: on top, or under a handler that chains to it.
bool s_installed = false;

// Set while this thread records: a listener that prints must not re-enter the buffer.
thread_local bool t_recording = false;

LogLevel levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        return LogLevel::info;
    case QtWarningMsg:
        return LogLevel::warning;
    case QtCriticalMsg:
    case QtFatalMsg:
        return LogLevel::error;
    }
    return LogLevel::info;
}

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (const QtMessageHandler previous = s_previous.load()) {
        previous(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    std::fflush(stderr);
}

} // namespace

ConsoleLogService::ConsoleLogService() = default;

ConsoleLogService::~ConsoleLogService()
{
    uninstall();
}

ConsoleLogService& ConsoleLogService::instance()
{
    static ConsoleLogService service;
    return service;
}

void ConsoleLogService::initialize()
{
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    if (!s_installed) {
        s_previous.store(qInstallMessageHandler(&ConsoleLogService::handleMessage));
        s_installed = true;
    }
    s_active.store(this);
}

void ConsoleLogService::log(const QString& message, LogLevel level, const QString& tag)
{
    record(redactSensitive(tag.isEmpty() ? message : QStringLiteral("[%1] %2").arg(tag, message)),
           level);
}

void ConsoleLogService::info(const QString& message, const QString& tag)
{
    log(message, LogLevel::info, tag);
}

void ConsoleLogService::warn(const QString& message, const QString& tag)
{
    log(message, LogLevel::warning, tag);
}

void ConsoleLogService::error(const QString& message, const QString& tag)
{
    log(message, LogLevel::error, tag);
}

void ConsoleLogService::clear()
{
    m_entries.clear();
}

void ConsoleLogService::resetForTesting()
{
    uninstall();
    m_entries.clear();
}

void ConsoleLogService::record(const QString& message, LogLevel level)
{
    // A null text (nothing printed) is kept as an empty one.
    ConsoleLogEntry entry(message.isNull() ? QStringLiteral("") : message, level, Timestamp::now());
    m_entries.append(entry);
    if (m_entries.size() > kCapacity) {
        m_entries.remove(0, m_entries.size() - kCapacity);
    }
    struct RecordingScope {
        bool outer = t_recording;
        RecordingScope() { t_recording = true; }
        ~RecordingScope() { t_recording = outer; }
    } scope;
    Q_EMIT entryRecorded(entry);
}

void ConsoleLogService::uninstall()
{
    if (!m_initialized) {
        return;
    }
    m_initialized = false;
    s_active.store(nullptr);
    const QtMessageHandler previous = s_previous.load();
    const QtMessageHandler current = qInstallMessageHandler(previous);
    if (current != &ConsoleLogService::handleMessage) {
        // A handler installed over ours still chains to it: keep theirs on top; ours now only
        // passes messages on, and a later initialize() must not install it a second time.
        qInstallMessageHandler(current);
        return;
    }
    s_installed = false;
    s_previous.store(nullptr);
}

void ConsoleLogService::handleMessage(QtMsgType type, const QMessageLogContext& context,
                                      const QString& message)
{
    // Redacted once, before it is kept or handed on (the next handler writes to stderr).
    const QString redacted = redactSensitive(message);
    ConsoleLogService* service = s_active.load();
    if (service && !t_recording) {
        const LogLevel level = levelOf(type);
        if (QThread::currentThread() == service->thread()) {
            service->record(redacted, level);
        } else {
            QMetaObject::invokeMethod(
                service, [service, redacted, level] { service->record(redacted, level); },
                Qt::QueuedConnection);
        }
    }
    passOn(type, context, redacted);
}
