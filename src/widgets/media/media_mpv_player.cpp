#include "widgets/media/media_mpv_player.h"

#include "services/media/media_source_policy.h"

#include <QByteArray>
#include <QMetaObject>

#include <mpv/client.h>

#include <algorithm>
#include <clocale>
#include <cmath>

namespace {

enum MmpReply : quint64 { kMmpTime = 1, kMmpDuration = 2, kMmpPause = 3, kMmpEof = 4 };

} // namespace

MpvAudioPlayer::MpvAudioPlayer(const QString& source, QObject* parent)
    : MpvAudioPlayer(source, Output::device, parent)
{
}

MpvAudioPlayer::MpvAudioPlayer(const QString& source, Output output, QObject* parent)
    : MediaPreviewPlayer(parent)
    , m_mpv(nullptr)
{
    // Checked before libmpv is even created: mpv would read a custom scheme as an instruction.
    const std::optional<QString> checked = MediaSourcePolicy::playable(source);
    if (!checked) {
        m_failed = true;
        failFromEventLoop(MediaSourcePolicy::refusalText());
        return;
    }
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    m_mpv = mpv_create();
    if (!m_mpv) {
        m_failed = true;
        failFromEventLoop(QStringLiteral("mpv could not be created"));
        return;
    }
    mpv_set_option_string(m_mpv, "vid", "no");
    mpv_set_option_string(m_mpv, "vo", "null");
    if (output == Output::none) {
        mpv_set_option_string(m_mpv, "ao", "null");
    }
    mpv_set_option_string(m_mpv, "idle", "yes");
    mpv_set_option_string(m_mpv, "pause", "yes");
    // At the end the file stays loaded, paused on its end, so Play starts it again.
    mpv_set_option_string(m_mpv, "keep-open", "yes");
    mpv_set_option_string(m_mpv, "volume-max", "200");
    mpv_set_option_string(m_mpv, "terminal", "no");
    mpv_set_option_string(m_mpv, "config", "no");
    // Files and addresses only: nothing of the source may read as an option or a playlist.
    mpv_set_option_string(m_mpv, "load-scripts", "no");
    mpv_set_option_string(m_mpv, "ytdl", "no");
    // What a playlist or EDL file names is opened only over the safe protocols (files and web
    // addresses), never "av://" and the like. mpv's default, held here against any change of it.
    mpv_set_option_string(m_mpv, "load-unsafe-playlists", "no");
    if (mpv_initialize(m_mpv) < 0) {
        m_failed = true;
        failFromEventLoop(QStringLiteral("mpv could not start"));
        return;
    }
    mpv_observe_property(m_mpv, kMmpTime, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kMmpDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kMmpPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, kMmpEof, "eof-reached", MPV_FORMAT_FLAG);
    mpv_set_wakeup_callback(
        m_mpv,
        [](void* context) {
            auto* player = static_cast<MpvAudioPlayer*>(context);
            QMetaObject::invokeMethod(player, &MpvAudioPlayer::drainEvents, Qt::QueuedConnection);
        },
        this);
    const QByteArray target = checked->toUtf8();
    const char* command[] = {"loadfile", target.constData(), "replace", nullptr};
    mpv_command_async(m_mpv, 0, command);
}

MpvAudioPlayer::~MpvAudioPlayer()
{
    if (m_mpv) {
        mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
        mpv_terminate_destroy(m_mpv);
    }
}

void MpvAudioPlayer::drainEvents()
{
    while (m_mpv) {
        mpv_event* event = mpv_wait_event(m_mpv, 0);
        if (!event || event->event_id == MPV_EVENT_NONE) {
            break;
        }
        switch (event->event_id) {
        case MPV_EVENT_FILE_LOADED:
            if (!m_ready) {
                m_ready = true;
                Q_EMIT ready();
            }
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            if (end && end->reason == MPV_END_FILE_REASON_ERROR && !m_failed) {
                m_failed = true;
                Q_EMIT failed(QString::fromUtf8(mpv_error_string(end->error)));
            } else if (end && end->reason == MPV_END_FILE_REASON_EOF) {
                m_paused = true;
                Q_EMIT finished();
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<mpv_event_property*>(event->data);
            if (event->reply_userdata == kMmpPause && property->format == MPV_FORMAT_FLAG) {
                m_paused = *static_cast<int*>(property->data) != 0;
            } else if (event->reply_userdata == kMmpEof && property->format == MPV_FORMAT_FLAG) {
                const bool atEnd = *static_cast<int*>(property->data) != 0;
                if (atEnd && !m_atEnd) {
                    m_atEnd = true;
                    m_paused = true;
                    // mpv holds the end without pausing: paused here, Play is a change it sees.
                    pause();
                    Q_EMIT finished();
                }
                m_atEnd = atEnd;
            } else if (property->format == MPV_FORMAT_DOUBLE) {
                const double seconds = *static_cast<double*>(property->data);
                const qint64 ms = std::isfinite(seconds) ? std::llround(seconds * 1000) : 0;
                if (event->reply_userdata == kMmpTime) {
                    m_positionMs = ms;
                    if (m_clipEnd > m_clipStart && ms >= m_clipEnd && !m_paused) {
                        pause();
                        seek(m_clipStart);
                    }
                } else if (event->reply_userdata == kMmpDuration) {
                    m_durationMs = ms;
                }
            }
            Q_EMIT stateChanged();
            break;
        }
        default:
            break;
        }
    }
}

void MpvAudioPlayer::setFlag(const char* name, bool value)
{
    if (!m_mpv) {
        return;
    }
    int flag = value ? 1 : 0;
    mpv_set_property_async(m_mpv, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvAudioPlayer::play()
{
    if (m_clipEnd > m_clipStart && (m_positionMs < m_clipStart || m_positionMs >= m_clipEnd)) {
        seek(m_clipStart);
    } else if (m_atEnd) {
        // Played to its end: Play plays it again from the start.
        seek(m_clipEnd > m_clipStart ? m_clipStart : 0);
    }
    setFlag("pause", false);
}

void MpvAudioPlayer::pause()
{
    setFlag("pause", true);
}

void MpvAudioPlayer::seek(qint64 ms)
{
    if (!m_mpv || !m_ready) {
        return;
    }
    const QByteArray seconds = QByteArray::number(std::max<qint64>(ms, 0) / 1000.0, 'f', 3);
    const char* command[] = {"seek", seconds.constData(), "absolute", nullptr};
    mpv_command_async(m_mpv, 0, command);
    m_positionMs = ms;
    m_atEnd = false;
}

void MpvAudioPlayer::setSpeed(double factor)
{
    if (m_mpv) {
        double value = std::clamp(factor, 0.25, 4.0);
        mpv_set_property_async(m_mpv, 0, "speed", MPV_FORMAT_DOUBLE, &value);
    }
}

void MpvAudioPlayer::setVolume(double volume)
{
    if (m_mpv) {
        double value = std::clamp(volume, 0.0, 2.0) * 100.0;
        mpv_set_property_async(m_mpv, 0, "volume", MPV_FORMAT_DOUBLE, &value);
    }
}

void MpvAudioPlayer::setClip(qint64 startMs, qint64 endMs)
{
    m_clipStart = std::max<qint64>(startMs, 0);
    m_clipEnd = endMs;
    if (m_ready && m_positionMs < m_clipStart) {
        seek(m_clipStart);
    }
}
