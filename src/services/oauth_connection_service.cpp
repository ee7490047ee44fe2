#include "services/oauth_connection_service.h"

#include <stdexcept>

QCoro::Task<QMap<QString, QString>> OAuthConnectionService::connect(QString,
                                                                    std::optional<QString>)
{
    throw std::runtime_error("Connecting accounts is not available yet");
    co_return {};
}
