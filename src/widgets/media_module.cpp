#include "widgets/media_module.h"

#include "utils/plugin_module.h"

namespace {

PluginModule& mediaModuleLoader()
{
    static PluginModule module(
        QStringLiteral("keld_media"), QStringLiteral("media module"),
        [](QObject* plugin) { return qobject_cast<MediaFactory*>(plugin) != nullptr; });
    return module;
}

} // namespace

MediaFactory* MediaModule::factory()
{
    return qobject_cast<MediaFactory*>(mediaModuleLoader().instance());
}

std::unique_ptr<VoiceNoteRecorder> MediaModule::createVoiceNoteRecorder()
{
    MediaFactory* media = factory();
    return media ? media->createVoiceNoteRecorder() : nullptr;
}

std::unique_ptr<MediaPreviewPlayer> MediaModule::createPreviewPlayer(MediaPreviewPlayer::Kind kind,
                                                                     const QString& source)
{
    MediaFactory* media = factory();
    return media ? media->createPreviewPlayer(kind, source) : nullptr;
}

std::unique_ptr<PcmRecorder> MediaModule::createPcmRecorder()
{
    MediaFactory* media = factory();
    return media ? media->createPcmRecorder() : nullptr;
}

std::unique_ptr<AudioFilePlayer> MediaModule::createAudioFilePlayer()
{
    MediaFactory* media = factory();
    return media ? media->createAudioFilePlayer() : nullptr;
}

bool MediaModule::isLoaded()
{
    return mediaModuleLoader().isLoaded();
}

QString MediaModule::errorText()
{
    return mediaModuleLoader().errorText();
}
