#include "services/rest/messaging/literal_send_error.h"

LiteralSendError::LiteralSendError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
{
}
