#include "services/rest/pending_actions/pending_action_api_error.h"

#include "services/net/dio_exception.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

PendingActionApiError::PendingActionApiError(QString message, std::optional<QString> outcome,
                                             std::optional<int> status)
    : m_message(std::move(message))
    , m_outcome(std::move(outcome))
    , m_status(status)
    , m_what(text().toUtf8())
{
}

PendingActionApiError PendingActionApiError::fromDioError(const std::exception& error,
                                                          const QString& fallback)
{
    const auto* failed = dynamic_cast<const DioException*>(&error);
    if (!failed) {
        return PendingActionApiError(fallback);
    }
    const std::optional<int> status = failed->statusCode();
    if (failed->response() && failed->response()->data().is_object()) {
        const nlohmann::ordered_json& body = failed->response()->data();
        QString message = JsonRead::lenientText(body, "message").value_or(QString());
        if (message.isEmpty()) {
            message = fallback;
        }
        return PendingActionApiError(std::move(message), JsonRead::lenientText(body, "outcome"),
                                     status);
    }
    return PendingActionApiError(fallback, std::nullopt, status);
}

QString PendingActionApiError::text() const
{
    return QStringLiteral("PendingActionApiError(status=") +
           (m_status ? QString::number(*m_status) : QStringLiteral("null")) +
           QStringLiteral(", outcome=") + m_outcome.value_or(QStringLiteral("null")) +
           QStringLiteral(", message=") + m_message + u')';
}
