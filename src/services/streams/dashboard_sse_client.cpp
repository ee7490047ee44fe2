#include "services/streams/dashboard_sse_client.h"

#include "models/widget_failure.h"
#include "services/app_wide/widget_failure_bus.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/stores/file_logger.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <QCoroSignal>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace {

const QString kSseTag = QStringLiteral("[DashboardSSE] ");

// The dashboard's stream holds every module at once, so its body may run well past the shared
// client's usual cap; each event's line stays within the event-stream reader's own limit.
constexpr qint64 kDashboardStreamMaxReplyBytes = 64 * 1024 * 1024;

QString sseSubjectQuery(const std::optional<QString>& subjectId)
{
    if (!subjectId || subjectId->isEmpty()) {
        return {};
    }
    return QStringLiteral("subject_id=") + QString::fromLatin1(QUrl::toPercentEncoding(*subjectId));
}

void ssePublishFailure(const QString& data)
{
    const auto json = JsonRead::parse(data);
    if (!json) {
        return;
    }
    if (const auto failure = WidgetFailure::fromEventJson(*json)) {
        WidgetFailureBus::instance().announce(*failure);
    }
}

} // namespace

DashboardModuleStream::DashboardModuleStream(Mode mode, QString path, QString moduleId)
    : m_mode(mode)
    , m_path(std::move(path))
    , m_moduleId(std::move(moduleId))
    , m_cancel(std::make_shared<HttpCancelToken>())
{
}

DashboardModuleStream::~DashboardModuleStream()
{
    // First: a request resumed by the abort below must not touch this object.
    *m_alive = false;
    m_cancel->cancel();
}

QCoro::Task<std::optional<DashboardModuleUpdate>> DashboardModuleStream::next()
{
    const auto alive = m_alive;
    if (!m_started) {
        m_started = true;
        run();
    }
    while (*alive) {
        if (!m_updates.isEmpty()) {
            co_return m_updates.dequeue();
        }
        if (m_ended) {
            if (m_error) {
                std::rethrow_exception(m_error);
            }
            co_return std::nullopt;
        }
        co_await qCoro(this, &DashboardModuleStream::progressed);
    }
    co_return std::nullopt;
}

QList<DashboardModuleUpdate> DashboardModuleStream::takeReady()
{
    QList<DashboardModuleUpdate> ready;
    ready.reserve(m_updates.size());
    while (!m_updates.isEmpty()) {
        ready.append(m_updates.dequeue());
    }
    return ready;
}

void DashboardModuleStream::cancel()
{
    if (m_ended && m_stopped) {
        return;
    }
    m_stopped = true;
    m_updates.clear();
    m_cancel->cancel();
    finish();
}

void DashboardModuleStream::finish(std::exception_ptr error)
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_error = error;
    wakeLater();
}

void DashboardModuleStream::wakeLater()
{
    if (m_wakePosted) {
        return;
    }
    m_wakePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_wakePosted = false;
            Q_EMIT progressed();
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> DashboardModuleStream::run()
{
    const auto alive = m_alive;
    const bool all = m_mode == Mode::allModules;
    if (all) {
        consolePrint(lcDash(), kSseTag + QStringLiteral("🌊 Opening ") + m_path +
                                   QStringLiteral(" connection"));
        FileLogger::log(kSseTag + QStringLiteral("Opening ") + m_path +
                        QStringLiteral(" connection"));
    } else {
        consolePrint(lcDash(), kSseTag + QStringLiteral("🔄 Refreshing module: ") + m_moduleId);
    }
    HttpRequest request = HttpRequest::get(m_path);
    request.setHeader("Accept", "text/event-stream");
    request.setHeader("Cache-Control", "no-cache");
    request.suppressErrorToast = true;
    request.rawResponse = true;
    request.maxReplyBytes = kDashboardStreamMaxReplyBytes;
    request.cancelToken = m_cancel;
    request.onReplyChunk = [this, alive](QByteArrayView chunk) {
        return *alive && takeChunk(chunk);
    };
    auto streaming = settle([request = std::move(request)]() mutable {
        return DioClient::instance().request(std::move(request));
    });
    std::exception_ptr failure = (co_await std::move(streaming)).failure;
    if (!*alive || m_stopped) {
        co_return;
    }
    if (!failure) {
        if (const auto readerError = m_reader.error()) {
            failure = std::make_exception_ptr(std::runtime_error(readerError->toStdString()));
        }
    }
    m_reader.finish();
    if (failure) {
        const QString why = AsyncErrors::describe(failure);
        if (all) {
            consolePrint(lcDash(), kSseTag + QStringLiteral("❌ Stream error: ") + why);
            FileLogger::log(kSseTag + QStringLiteral("Stream error: ") + why);
            finish(failure);
        } else {
            consolePrint(lcDash(), kSseTag + QStringLiteral("❌ Refresh error for ") + m_moduleId +
                                       QStringLiteral(": ") + why);
            finish();
        }
        co_return;
    }
    if (all) {
        consolePrint(lcDash(), kSseTag + QStringLiteral("🔌 Stream ended"));
        FileLogger::log(kSseTag + QStringLiteral("Stream ended normally"));
    } else {
        consolePrint(lcDash(), kSseTag + QStringLiteral("⚠️ No module-update received for ") +
                                   m_moduleId);
    }
    finish();
}

bool DashboardModuleStream::takeChunk(QByteArrayView chunk)
{
    if (m_stopped) {
        return false;
    }
    const QList<SseEvent> events = m_reader.feed(chunk);
    for (const SseEvent& event : events) {
        if (!takeEvent(event)) {
            flushLog();
            m_stopped = true;
            m_reader.finish();
            finish();
            return false;
        }
    }
    flushLog();
    if (!m_updates.isEmpty()) {
        wakeLater();
    }
    // Past the reader's limit: what came before is kept, the rest of the body is not read.
    return !m_reader.error();
}

bool DashboardModuleStream::takeEvent(const SseEvent& event)
{
    const bool all = m_mode == Mode::allModules;
    const QString& name = event.event;
    if (name == QLatin1String("module-update")) {
        std::optional<DashboardModuleUpdate> update;
        QString why;
        auto json = JsonRead::parse(event.data);
        if (!json) {
            why = QStringLiteral("not JSON");
        } else if (!JsonRead::nestsWithin(*json)) {
            why = QStringLiteral("nested too deeply");
        } else {
            try {
                update = DashboardModuleUpdate::fromJson(std::move(*json));
            } catch (const JsonReadError& error) {
                why = error.message();
            }
        }
        if (!update) {
            if (all) {
                consolePrint(lcDash(),
                             kSseTag + QStringLiteral("❌ Failed to parse module-update: ") + why);
                m_logLines.append(kSseTag + QStringLiteral("Failed to parse module-update: ") +
                                  why);
                return true;
            }
            consolePrint(lcDash(),
                         kSseTag + QStringLiteral("❌ Failed to parse module-update: ") + why);
            return false;
        }
        if (all) {
            consolePrint(lcDash(), kSseTag + QStringLiteral("✅ Module update: ") + update->module);
            m_logLines.append(kSseTag + QStringLiteral("Module update received: ") +
                              update->module);
        } else {
            consolePrint(lcDash(),
                         kSseTag + QStringLiteral("✅ Module refreshed: ") + update->module);
        }
        m_updates.enqueue(std::move(*update));
        return all;
    }
    if (name == QLatin1String("module-error")) {
        if (all) {
            consolePrint(lcDash(), kSseTag + QStringLiteral("❌ Module error: ") + event.data);
            m_logLines.append(kSseTag + QStringLiteral("Module error: ") + event.data);
        } else {
            consolePrint(lcDash(), kSseTag + QStringLiteral("❌ Module error: ") + event.data);
        }
        // The lines so far first: announcing the failure may log lines of its own.
        flushLog();
        ssePublishFailure(event.data);
        return all;
    }
    if (!all) {
        return true;
    }
    if (name == QLatin1String("complete")) {
        consolePrint(lcDash(), kSseTag + QStringLiteral("🏁 Stream complete"));
        m_logLines.append(kSseTag + QStringLiteral("Stream complete"));
        return false;
    }
    if (name == QLatin1String("error")) {
        consolePrint(lcDash(), kSseTag + QStringLiteral("❌ Server error: ") + event.data);
        m_logLines.append(kSseTag + QStringLiteral("Server error: ") + event.data);
    }
    return true;
}

void DashboardModuleStream::flushLog()
{
    FileLogger::logAll(std::exchange(m_logLines, {}));
}

QString DashboardSseClient::streamPath(bool fullRefresh, const std::optional<QString>& subjectId)
{
    QStringList items;
    if (fullRefresh) {
        items.append(QStringLiteral("full=true"));
    }
    if (const QString subject = sseSubjectQuery(subjectId); !subject.isEmpty()) {
        items.append(subject);
    }
    QString path = QStringLiteral("/dashboard/stream");
    if (!items.isEmpty()) {
        path += QLatin1Char('?') + items.join(QLatin1Char('&'));
    }
    return path;
}

QString DashboardSseClient::refreshPath(const QString& moduleId,
                                        const std::optional<QString>& subjectId)
{
    QString path =
        QStringLiteral("/dashboard/refresh/") + RepositoryConventions::pathSegment(moduleId);
    if (const QString subject = sseSubjectQuery(subjectId); !subject.isEmpty()) {
        path += QLatin1Char('?') + subject;
    }
    return path;
}

void DashboardStreamDeleter::operator()(DashboardModuleStream* stream) const
{
    stream->cancel();
    stream->deleteLater();
}

DashboardStreamPtr
DashboardSseClient::streamAllModules(bool fullRefresh,
                                     const std::optional<QString>& subjectId) const
{
    return DashboardStreamPtr(new DashboardModuleStream(
        DashboardModuleStream::Mode::allModules, streamPath(fullRefresh, subjectId), QString()));
}

QCoro::Task<std::optional<DashboardModuleUpdate>>
DashboardSseClient::refreshModule(QString moduleId, std::optional<QString> subjectId) const
{
    QString path;
    try {
        path = refreshPath(moduleId, subjectId);
    } catch (const std::exception& error) {
        consolePrint(lcDash(), kSseTag + QStringLiteral("❌ Refresh error for ") + moduleId +
                                   QStringLiteral(": ") + QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
    auto stream = DashboardStreamPtr(new DashboardModuleStream(
        DashboardModuleStream::Mode::oneModule, std::move(path), moduleId));
    try {
        co_return co_await stream->next();
    } catch (...) {
        co_return std::nullopt;
    }
}
