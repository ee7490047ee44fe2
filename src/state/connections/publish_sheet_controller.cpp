#include "state/connections/publish_sheet_controller.h"

#include "services/rest/connections/oauth_connection_service.h"
#include "utils/async_errors.h"

#include <utility>

PublishSheetController::Inputs PublishSheetController::overService()
{
    return {[] { return OAuthConnectionService::fetchConnections(); }};
}

PublishSheetController::PublishSheetController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

PublishSheetController::~PublishSheetController() = default;

void PublishSheetController::start()
{
    AsyncErrors::detach(load());
}

QCoro::Task<void> PublishSheetController::load()
{
    auto reading = m_load.run(m_in.fetchConnections);
    RequestOutcome<QList<OAuthConnection>> outcome = co_await std::move(reading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        outcome.rethrow();
    }
    QHash<QString, bool> map;
    for (const OAuthConnection& connection : outcome.value()) {
        map.insert(connection.provider().toLower(), connection.connected());
    }
    m_connected = map;
    m_loading = false;
    Q_EMIT loaded();
}
