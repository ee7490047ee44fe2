#include "services/streams/transcription_service.h"

TranscriptionService& TranscriptionService::instance()
{
    static TranscriptionService service;
    return service;
}

void TranscriptionService::addInputLevel(double level)
{
    QList<double> levels = m_levels;
    levels.append(level);
    if (levels.size() > kKeptLevels) {
        levels.remove(0, levels.size() - kKeptLevels);
    }
    m_levels = levels;
    Q_EMIT inputLevelsChanged(m_levels);
}

void TranscriptionService::clearInputLevels()
{
    if (m_levels.isEmpty()) {
        return;
    }
    m_levels.clear();
    Q_EMIT inputLevelsChanged(m_levels);
}
