#pragma once

#include "models/dashboard_module_update.h"
#include "utils/sse_reader.h"

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class HttpCancelToken;

// The modules of one reply of the dashboard's event stream, read as they arrive. The request
// goes out at the first next(). Every "module-error" is announced on WidgetFailureBus; "error"
// events are only logged. UI thread only.
class DashboardModuleStream final : public QObject {
    Q_OBJECT
public:
    ~DashboardModuleStream() override;

    // The next module, or nothing once the stream has ended: after "complete" (nothing after it
    // is read and the connection is closed), at the end of the body, or after cancel(). Throws
    // the failure that ended it (the client's DioException, or the reader's limit as
    // std::runtime_error). Resumes its caller from the event loop, never from inside cancel()
    // or a network callback. One caller at a time.
    QCoro::Task<std::optional<DashboardModuleUpdate>> next();
    // The modules read and not taken yet, in order, without waiting (what one next() after
    // another would answer before it had to wait); none after cancel().
    [[nodiscard]] QList<DashboardModuleUpdate> takeReady();

    // Stops reading and closes the connection at once; modules already read but not taken are
    // dropped, and next() answers nothing.
    void cancel();

Q_SIGNALS:
    void progressed();

private:
    friend class DashboardSseClient;
    enum class Mode { allModules, oneModule };

    DashboardModuleStream(Mode mode, QString path, QString moduleId);

    QCoro::Task<void> run();
    // False stops the reading.
    bool takeChunk(QByteArrayView chunk);
    // False stops the reading.
    bool takeEvent(const SseEvent& event);
    void finish(std::exception_ptr error = nullptr);
    void wakeLater();
    // Writes the log lines of the events read so far, in one write.
    void flushLog();

    Mode m_mode;
    QString m_path;
    QString m_moduleId;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<HttpCancelToken> m_cancel;
    SseReader m_reader;
    QQueue<DashboardModuleUpdate> m_updates;
    // The log file's lines of the chunk being read.
    QStringList m_logLines;
    std::exception_ptr m_error;
    bool m_started = false;
    bool m_stopped = false;
    bool m_ended = false;
    bool m_wakePosted = false;
};

// Ends a stream and deletes it from the event loop: its owner may let go of it while the stream
// is resuming that owner.
struct DashboardStreamDeleter {
    void operator()(DashboardModuleStream* stream) const;
};
using DashboardStreamPtr = std::unique_ptr<DashboardModuleStream, DashboardStreamDeleter>;

// The dashboard's event streams on the API host, through the shared HTTP client: the whole
// dashboard ("/dashboard/stream") and one module ("/dashboard/refresh/<module>").
class DashboardSseClient final {
public:
    // "/dashboard/stream", then "full=true" when full and "subject_id=<id>" for a non-empty
    // subject id, joined by "&" after a "?". The subject id is percent-encoded.
    [[nodiscard]] static QString streamPath(bool fullRefresh,
                                            const std::optional<QString>& subjectId);
    // "/dashboard/refresh/<module>" and "?subject_id=<id>" for a non-empty subject id; both
    // percent-encoded. Throws RepositoryException for an empty id, "." or "..".
    [[nodiscard]] static QString refreshPath(const QString& moduleId,
                                             const std::optional<QString>& subjectId);

    // Every module of the dashboard, once, for the subject (none: every subject).
    [[nodiscard]] DashboardStreamPtr
    streamAllModules(bool fullRefresh, const std::optional<QString>& subjectId) const;

    // The first "module-update" of a refresh of one module, or nothing: after a "module-error"
    // (announced), an unreadable update, a reply without one, or any failure. Never throws.
    [[nodiscard]] QCoro::Task<std::optional<DashboardModuleUpdate>>
    refreshModule(QString moduleId, std::optional<QString> subjectId) const;
};
