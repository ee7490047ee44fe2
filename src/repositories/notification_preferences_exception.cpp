#include "repositories/notification_preferences_exception.h"

NotificationPreferencesException::NotificationPreferencesException(QString message)
    : m_message(std::move(message))
    , m_what((QStringLiteral("NotificationPreferencesException: ") + m_message).toUtf8())
{
}
