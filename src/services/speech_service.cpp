#include "services/speech_service.h"

SpeechService& SpeechService::instance()
{
    static SpeechService service;
    return service;
}

void SpeechService::setState(SpeechState state)
{
    if (state == m_state) {
        return;
    }
    m_state = state;
    Q_EMIT changed();
}

void SpeechService::appendTranscript(const QString& text)
{
    m_transcript = m_transcript.isEmpty() ? text : m_transcript + QLatin1Char('\n') + text;
    Q_EMIT changed();
}

void SpeechService::clearTranscript()
{
    if (m_transcript.isEmpty()) {
        return;
    }
    m_transcript.clear();
    Q_EMIT changed();
}
