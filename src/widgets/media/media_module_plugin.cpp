#include "widgets/media/media_module_plugin.h"

#include "widgets/media/media_voice_note_recorder.h"

MediaModulePlugin::MediaModulePlugin(QObject* parent) : QObject(parent) {}

std::unique_ptr<VoiceNoteRecorder> MediaModulePlugin::createVoiceNoteRecorder()
{
    return std::make_unique<MediaVoiceNoteRecorder>();
}
