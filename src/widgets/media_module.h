#pragma once

#include "utils/voice_audio.h"
#include "state/media/media_preview_player.h"
#include "state/voice_note_recorder.h"

#include <QObject>
#include <QString>

#include <memory>

// What the media module makes. The module (libkeld_media) holds every use of Qt Multimedia and
// the audio stack under it, so the program maps those libraries only once a screen first records
// or plays.
class MediaFactory {
public:
    virtual ~MediaFactory() = default;

    // The platform's microphone recorder for voice notes.
    [[nodiscard]] virtual std::unique_ptr<VoiceNoteRecorder> createVoiceNoteRecorder() = 0;
    // A player of a local file or an address (video with its picture widget, or audio).
    [[nodiscard]] virtual std::unique_ptr<MediaPreviewPlayer>
    createPreviewPlayer(MediaPreviewPlayer::Kind kind, const QString& source) = 0;
    // The microphone as raw PCM, for the voice conversation and dictation.
    [[nodiscard]] virtual std::unique_ptr<PcmRecorder> createPcmRecorder() = 0;
    // The player of the voice conversation's spoken replies.
    [[nodiscard]] virtual std::unique_ptr<AudioFilePlayer> createAudioFilePlayer() = 0;

protected:
    MediaFactory() = default;
    MediaFactory(const MediaFactory&) = default;
    MediaFactory& operator=(const MediaFactory&) = default;
};

#define KELD_MEDIA_FACTORY_IID "app.keld.MediaFactory/1.2"
Q_DECLARE_INTERFACE(MediaFactory, KELD_MEDIA_FACTORY_IID)

// Loads the media module on first use, from where the web module is looked for (beside the
// executable, then beside the UI library). When it cannot be loaded, the reason is logged once
// and every caller gets null. UI thread only, with the application object created.
class MediaModule final {
public:
    MediaModule() = delete;

    // The module's factory, loading it on the first call; null when it cannot be loaded.
    [[nodiscard]] static MediaFactory* factory();
    // A microphone recorder from the module; null when the module cannot be loaded.
    [[nodiscard]] static std::unique_ptr<VoiceNoteRecorder> createVoiceNoteRecorder();
    // A preview player from the module; null when the module cannot be loaded.
    [[nodiscard]] static std::unique_ptr<MediaPreviewPlayer>
    createPreviewPlayer(MediaPreviewPlayer::Kind kind, const QString& source);
    // The PCM microphone and the reply player from the module; null when it cannot be loaded.
    [[nodiscard]] static std::unique_ptr<PcmRecorder> createPcmRecorder();
    [[nodiscard]] static std::unique_ptr<AudioFilePlayer> createAudioFilePlayer();
    [[nodiscard]] static bool isLoaded();
    // Why the module could not be loaded; empty while it loads or has not been asked for.
    [[nodiscard]] static QString errorText();
};
