#include "services/rest/setup/authoring_service.h"

#include "services/rest/setup/setup_session_exception.h"
#include "utils/console.h"
#include "utils/log_categories.h"

AuthoringService::AuthoringService(SetupSessionService sessions)
    : m_sessions(sessions)
{
}

QCoro::Task<QString> AuthoringService::openSession(JsonObject context, QString originHint) const
{
    const std::optional<SetupOriginHint> hint = setupOriginHintFromWire(originHint);
    if (!hint) {
        throw SetupSessionException(QStringLiteral("Unknown origin hint: ") + originHint);
    }
    const SetupSessionHandle handle =
        co_await m_sessions.openSession(std::move(context), SetupKind::strategy, *hint);
    if (handle.conversationId.trimmed().isEmpty()) {
        debugPrint(lcConnectors(),
                   QStringLiteral("[AuthoringService] setup session opened without a "
                                  "conversation id"));
        throw SetupSessionException(QStringLiteral("Couldn't open setup session — try again?"));
    }
    co_return QString(handle.conversationId);
}
