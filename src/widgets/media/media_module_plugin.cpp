#include "widgets/media/media_module_plugin.h"

#include "widgets/media/media_mpv_player.h"
#include "widgets/media/media_preview_players.h"
#include "widgets/media/media_voice_audio.h"
#include "widgets/media/media_voice_note_recorder.h"

MediaModulePlugin::MediaModulePlugin(QObject* parent)
    : QObject(parent)
{
}

std::unique_ptr<VoiceNoteRecorder> MediaModulePlugin::createVoiceNoteRecorder()
{
    return std::make_unique<MediaVoiceNoteRecorder>();
}

std::unique_ptr<MediaPreviewPlayer>
MediaModulePlugin::createPreviewPlayer(MediaPreviewPlayer::Kind kind, const QString& source)
{
    // Sound through libmpv (volumes up to 2.0); pictures through Qt Multimedia.
    if (kind == MediaPreviewPlayer::Kind::audio) {
        return std::make_unique<MpvAudioPlayer>(source);
    }
    return std::make_unique<QtPreviewPlayer>(kind, source);
}

std::unique_ptr<PcmRecorder> MediaModulePlugin::createPcmRecorder()
{
    return std::make_unique<MediaPcmRecorder>();
}

std::unique_ptr<AudioFilePlayer> MediaModulePlugin::createAudioFilePlayer()
{
    return std::make_unique<MediaAudioFilePlayer>();
}
