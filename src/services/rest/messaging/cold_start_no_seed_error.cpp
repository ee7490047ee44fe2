#include "services/rest/messaging/cold_start_no_seed_error.h"

ColdStartNoSeedError::ColdStartNoSeedError(std::optional<QString> message)
    : m_message(std::move(message))
    , m_what(text().toUtf8())
{
}

QString ColdStartNoSeedError::text() const
{
    return m_message.value_or(
        QStringLiteral("cold_start_no_seed: no thread context and no guidance"));
}
