#include "repositories/voice_preferences_exception.h"

VoicePreferencesException::VoicePreferencesException(QString message)
    : m_message(std::move(message))
    , m_what((QStringLiteral("VoicePreferencesException: ") + m_message).toUtf8())
{
}
