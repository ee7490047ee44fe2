#include "repositories/ai_consent_exception.h"

AiConsentException::AiConsentException(QString message)
    : m_message(std::move(message))
    , m_what((QStringLiteral("AiConsentException: ") + m_message).toUtf8())
{
}
