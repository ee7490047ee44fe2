#include "state/menu_counts_bus.h"

#include "services/app_wide/entity_refresh_bus.h"
#include "services/net/dio_client.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <exception>

MenuCountsBus& MenuCountsBus::instance()
{
    // Never destroyed: a fetch may still be running when the program ends.
    static auto* bus = new MenuCountsBus();
    return *bus;
}

MenuCountsBus::MenuCountsBus()
{
    connect(&EntityRefreshBus::instance(), &EntityRefreshBus::changed, this,
            &MenuCountsBus::onEntityChanged);
}

void MenuCountsBus::ensureLoaded()
{
    if (m_isLoaded || m_isLoading) {
        return;
    }
    AsyncErrors::detach(refresh());
}

QCoro::Task<void> MenuCountsBus::refresh()
{
    if (m_isLoading) {
        co_return;
    }
    m_isLoading = true;
    QString base = DioClient::baseUrlFor(MicroserviceHost::api);
    if (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::get(base + QStringLiteral("/dashboard/menu-counts")));
        const nlohmann::ordered_json& body = response.data();
        if (body.is_object()) {
            const auto status = body.find("status");
            const auto data = body.find("data");
            if (status != body.end() && *status == "ok" && data != body.end() &&
                data->is_object()) {
                m_counts = MenuCounts::fromJson(nlohmann::ordered_json(*data));
                m_isLoaded = true;
                Q_EMIT changed();
            }
        }
    } catch (const std::exception& e) {
        // A reply whose counts do not read counts as a failed fetch as well.
        debugPrint(lcUi(),
                   QStringLiteral("[MenuCountsBus] fetch failed: ") + QString::fromUtf8(e.what()));
        if (!m_isLoaded) {
            m_isLoaded = true;
            Q_EMIT changed();
        }
    }
    m_isLoading = false;
}

void MenuCountsBus::resetForTesting()
{
    m_counts = MenuCounts();
    m_isLoading = false;
    m_isLoaded = false;
    m_lastEntitySum = -1;
}

void MenuCountsBus::onEntityChanged()
{
    const EntityRefreshBus& bus = EntityRefreshBus::instance();
    const qint64 sum = bus.goalsVersion() + bus.sourceAdaptersVersion() + bus.subjectsVersion();
    if (sum == m_lastEntitySum) {
        return;
    }
    m_lastEntitySum = sum;
    AsyncErrors::detach(refresh());
}
