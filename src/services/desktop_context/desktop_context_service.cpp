#include "services/desktop_context/desktop_context_service.h"

#include <nlohmann/json.hpp>

DesktopContextService& DesktopContextService::instance()
{
    // Never destroyed: controls listening to it may outlive static destruction order.
    static auto* service = new DesktopContextService;
    return *service;
}

std::optional<nlohmann::ordered_json> DesktopContextService::currentContextForChat() const
{
    return std::nullopt;
}

void DesktopContextService::setStatus(DesktopContextStatus status)
{
    if (m_status == status) {
        return;
    }
    m_status = status;
    Q_EMIT changed();
}
