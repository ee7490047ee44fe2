#include "widgets/media/media_voice_note_recorder.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>

#include <qcorosignal.h>

#include <stdexcept>

MediaVoiceNoteRecorder::MediaVoiceNoteRecorder()
    : m_session(std::make_unique<QMediaCaptureSession>())
    , m_recorder(std::make_unique<QMediaRecorder>())
{
    m_session->setRecorder(m_recorder.get());
}

MediaVoiceNoteRecorder::~MediaVoiceNoteRecorder()
{
    release();
}

QCoro::Task<bool> MediaVoiceNoteRecorder::hasPermission()
{
    // Qt 6.4 has no permission query: a microphone that the system offers is one we may use.
    co_return !QMediaDevices::defaultAudioInput().isNull();
}

void MediaVoiceNoteRecorder::configure(const QString& path, const VoiceNoteFormat& format)
{
    QMediaFormat mediaFormat(QMediaFormat::MPEG4);
    mediaFormat.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    m_recorder->setMediaFormat(mediaFormat);
    m_recorder->setAudioSampleRate(format.sampleRate);
    m_recorder->setAudioChannelCount(format.channelCount);
    m_recorder->setAudioBitRate(format.bitRate);
    m_recorder->setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
    m_recorder->setQuality(QMediaRecorder::HighQuality);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(path));
}

QCoro::Task<void> MediaVoiceNoteRecorder::start(QString path, VoiceNoteFormat format)
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        throw std::runtime_error("no microphone");
    }
    // Gain control, echo cancellation and noise suppression are the device's own; Qt Multimedia
    // adds none of them, so the format's "off" needs nothing here.
    m_input = std::make_unique<QAudioInput>(device);
    m_session->setAudioInput(m_input.get());
    configure(path, format);
    m_recorder->record();
    while (m_recorder->recorderState() != QMediaRecorder::RecordingState) {
        if (m_recorder->error() != QMediaRecorder::NoError) {
            throw std::runtime_error(m_recorder->errorString().toStdString());
        }
        co_await qCoro(m_recorder.get(), &QMediaRecorder::recorderStateChanged);
        if (m_recorder->error() != QMediaRecorder::NoError) {
            throw std::runtime_error(m_recorder->errorString().toStdString());
        }
        if (m_recorder->recorderState() == QMediaRecorder::StoppedState) {
            throw std::runtime_error("the recorder stopped before it began");
        }
    }
}

QCoro::Task<std::optional<QString>> MediaVoiceNoteRecorder::stop()
{
    if (m_recorder->recorderState() != QMediaRecorder::StoppedState) {
        m_recorder->stop();
        while (m_recorder->recorderState() != QMediaRecorder::StoppedState) {
            co_await qCoro(m_recorder.get(), &QMediaRecorder::recorderStateChanged);
        }
    }
    if (m_recorder->error() != QMediaRecorder::NoError) {
        throw std::runtime_error(m_recorder->errorString().toStdString());
    }
    const QUrl written = m_recorder->actualLocation();
    if (written.isEmpty()) {
        co_return std::nullopt;
    }
    co_return written.toLocalFile();
}

void MediaVoiceNoteRecorder::release()
{
    if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState) {
        m_recorder->stop();
    }
    m_session->setAudioInput(nullptr);
    m_input.reset();
}
