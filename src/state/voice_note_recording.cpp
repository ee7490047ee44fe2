#include "state/voice_note_recording.h"

#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/log_categories.h"
#include "utils/voice_note_files.h"

#include <QFileInfo>
#include <QPointer>

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

QString describe(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

VoiceNoteRecording::VoiceNoteRecording(std::unique_ptr<VoiceNoteRecorder> recorder, QObject* parent)
    : QObject(parent)
    , m_recorder(std::move(recorder))
{
    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
}

VoiceNoteRecording::~VoiceNoteRecording()
{
    m_ticker.stop();
    if (!m_recording) {
        return;
    }
    // Stop, then delete the unfinished note; nobody is told.
    std::shared_ptr<VoiceNoteRecorder> recorder = m_recorder;
    const QString path = m_currentPath.value_or(QString());
    AsyncErrors::detach(
        [](std::shared_ptr<VoiceNoteRecorder> recorder, QString path) -> QCoro::Task<void> {
            try {
                co_await recorder->stop();
            } catch (const std::exception& error) {
                qCWarning(lcUi) << "Voice note: stopping a discarded recording failed:"
                                << describe(error);
            }
            VoiceNoteFiles::deleteQuietly(path);
            recorder->release();
        }(std::move(recorder), path));
}

void VoiceNoteRecording::setRecorderFactory(RecorderFactory factory)
{
    m_factory = std::move(factory);
}

void VoiceNoteRecording::setHandlers(Recorded onRecorded, Cancelled onCancelled)
{
    m_onRecorded = std::move(onRecorded);
    m_onCancelled = std::move(onCancelled);
}

void VoiceNoteRecording::setClockForTesting(std::function<qint64()> nowMs)
{
    m_clock = std::move(nowMs);
}

qint64 VoiceNoteRecording::nowMs() const
{
    return m_clock ? m_clock() : Clock::nowMillis();
}

QString VoiceNoteRecording::elapsedText() const
{
    return VoiceNoteFiles::formatDuration(m_elapsedMs);
}

QCoro::Task<void> VoiceNoteRecording::start()
{
    if (m_busy || m_recording) {
        co_return;
    }
    m_busy = true;
    m_error.reset();
    Q_EMIT changed();
    QPointer<VoiceNoteRecording> self(this);
    if (!m_recorder && m_factory.make) {
        // The platform's recorder may come with a module loaded on the first recording.
        m_recorder = m_factory.make();
    }
    std::shared_ptr<VoiceNoteRecorder> recorder = m_recorder;
    QString path;
    try {
        if (!recorder) {
            throw std::runtime_error((m_factory.why ? m_factory.why() : QString()).toStdString());
        }
        const bool allowed = co_await recorder->hasPermission();
        if (!self) {
            co_return;
        }
        if (!allowed) {
            m_busy = false;
            m_error = kPermissionError;
            Q_EMIT changed();
            co_return;
        }
        path = VoiceNoteFiles::newNotePath(nowMs());
        if (path.isEmpty()) {
            throw std::runtime_error("no folder for voice notes");
        }
        co_await recorder->start(path, VoiceNoteFormat{});
        if (!self) {
            // Discarded while the recorder started: nothing may be left behind.
            try {
                co_await recorder->stop();
            } catch (const std::exception& error) {
                qCWarning(lcUi) << "Voice note: stopping after discard failed:" << describe(error);
            }
            VoiceNoteFiles::deleteQuietly(path);
            recorder->release();
            co_return;
        }
        m_recording = true;
        m_busy = false;
        m_currentPath = path;
        m_startedAt = nowMs();
        m_elapsedMs = 0;
        Q_EMIT changed();
        m_ticker.start();
    } catch (const std::exception& error) {
        qCWarning(lcUi) << "Voice note: recording did not start:" << describe(error);
        VoiceNoteFiles::deleteQuietly(path);
        if (self) {
            m_busy = false;
            m_recording = false;
            m_error = kStartError;
            Q_EMIT changed();
        }
    }
}

QCoro::Task<void> VoiceNoteRecording::stop()
{
    if (!m_recording || m_busy) {
        co_return;
    }
    m_busy = true;
    Q_EMIT changed();
    m_ticker.stop();
    const qint64 duration = m_startedAt ? nowMs() - *m_startedAt : 0;
    QPointer<VoiceNoteRecording> self(this);
    std::shared_ptr<VoiceNoteRecorder> recorder = m_recorder;
    const std::optional<QString> kept = m_currentPath;
    Recorded onRecorded = m_onRecorded;
    try {
        const std::optional<QString> reported = co_await recorder->stop();
        const QString path = kept.value_or(reported.value_or(QString()));
        if (!path.isEmpty() && QFileInfo::exists(path) && onRecorded) {
            onRecorded(path, duration);
        }
    } catch (const std::exception& error) {
        // The recorder failed: the note is lost, the button must not stay stuck.
        qCWarning(lcUi) << "Voice note: the recorder failed on stop:" << describe(error);
        if (kept) {
            VoiceNoteFiles::deleteQuietly(*kept);
        }
    }
    if (self) {
        resetState();
    }
}

QCoro::Task<void> VoiceNoteRecording::cancel()
{
    if (!m_recording || m_busy) {
        co_return;
    }
    m_busy = true;
    Q_EMIT changed();
    m_ticker.stop();
    QPointer<VoiceNoteRecording> self(this);
    std::shared_ptr<VoiceNoteRecorder> recorder = m_recorder;
    const std::optional<QString> path = m_currentPath;
    try {
        co_await recorder->stop();
    } catch (const std::exception& error) {
        qCInfo(lcUi) << "Voice note: stop on cancel failed:" << describe(error);
    }
    if (path) {
        VoiceNoteFiles::deleteQuietly(*path);
    }
    if (self) {
        resetState();
        if (m_onCancelled) {
            Cancelled onCancelled = m_onCancelled;
            onCancelled();
        }
    }
}

void VoiceNoteRecording::resetState()
{
    m_ticker.stop();
    m_recording = false;
    m_busy = false;
    m_startedAt.reset();
    m_currentPath.reset();
    m_elapsedMs = 0;
    Q_EMIT changed();
}

void VoiceNoteRecording::tick()
{
    if (!m_startedAt) {
        return;
    }
    m_elapsedMs = nowMs() - *m_startedAt;
    Q_EMIT elapsedChanged();
}
