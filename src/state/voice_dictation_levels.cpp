#include "state/voice_dictation_levels.h"

#include "services/streams/transcription_service.h"

VoiceDictationLevels::VoiceDictationLevels(QObject* parent)
    : VoiceDictationLevels(TranscriptionService::instance(), parent)
{
}

VoiceDictationLevels::VoiceDictationLevels(TranscriptionService& source, QObject* parent)
    : QObject(parent)
    , m_source(source)
{
    connect(&m_source, &TranscriptionService::inputLevelsChanged, this,
            &VoiceDictationLevels::levelsChanged);
}

const QList<double>& VoiceDictationLevels::levels() const
{
    return m_source.inputLevels();
}
