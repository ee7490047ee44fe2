#pragma once

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

class HttpCancelToken;

// The one-time download of the video tools that editing a video needs, as its set-up dialog
// shows it: the progress, the size of the download once known and the failure's text. Uses the
// process-wide tools (VideoToolsManager, FfmpegService). UI thread only.
//
// Lifetime: owned by the dialog. Destroying it, like cancel(), aborts the download still
// running; what that download answers later changes nothing.
class VideoToolsSetup final : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, running, failed, installed, cancelled };

    explicit VideoToolsSetup(QObject* parent = nullptr);
    ~VideoToolsSetup() override;

    // Whether the tools are found (installed or on the system) without downloading anything.
    [[nodiscard]] static QCoro::Task<bool> toolsPresent();

    // Starts the download (again after a failure): clears the progress, the size and the error.
    void start();
    // Aborts the download; nothing once it has ended.
    void cancel();

    [[nodiscard]] Phase phase() const { return m_phase; }
    // From 0 to 1; none before the first report.
    [[nodiscard]] const std::optional<double>& progress() const { return m_progress; }
    // The bytes of the whole download, once told.
    [[nodiscard]] const std::optional<qint64>& sizeBytes() const { return m_size; }
    // The failure's text for the user: the tools' own message, else "That didn't finish. Please
    // try again.".
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }

Q_SIGNALS:
    // The phase, the progress, the size or the error changed.
    void changed();
    // The download ended installed, or cancelled from below (not by cancel()); a failure only
    // changes the phase.
    void finished(bool installed);

private:
    QCoro::Task<void> run(std::shared_ptr<HttpCancelToken> token);

    Phase m_phase = Phase::idle;
    std::optional<double> m_progress;
    std::optional<qint64> m_size;
    std::optional<QString> m_error;
    // The token of the download running; a download whose token is no longer this one was
    // superseded or cancelled.
    std::shared_ptr<HttpCancelToken> m_token;
};
