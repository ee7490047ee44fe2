#include "models/friendly_error.h"

FriendlyError::FriendlyError(QString title, QString message, FriendlyErrorCta cta,
                             std::optional<QString> provider)
    : m_title(std::move(title))
    , m_message(std::move(message))
    , m_cta(cta)
    , m_provider(std::move(provider))
{
}
