#include "state/domain_services/supporter_service.h"

#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/log_categories.h"

namespace {

constexpr RestCall::Origin kSupporterService{lcPeople, "SupporterService"};

} // namespace

QCoro::Task<std::optional<MorvestaCard>> SupporterService::getMorvestaCard()
{
    return RestCall::orElse(
        RestCall::guarded(kSupporterService.line(QStringLiteral("Failed to get Morvesta Card: ")),
                          [this] { return m_repository.getMorvestaCard(); }),
        std::nullopt);
}

QCoro::Task<std::optional<MorvestaCard>> SupporterService::generateMorvestaCard()
{
    return RestCall::orElse(
        RestCall::guarded(
            kSupporterService.line(QStringLiteral("Failed to generate Morvesta Card: ")),
            [this] { return m_repository.generateMorvestaCard(); }),
        std::nullopt);
}

QCoro::Task<PaginatedResponse<EnrichedSupporter>> SupporterService::getSupporters()
{
    return RestCall::guarded(kSupporterService.line(QStringLiteral("Failed to get supporters: ")),
                             [this] { return m_repository.getSupporters(); });
}

QCoro::Task<bool> SupporterService::terminateSupporter(QString id)
{
    return updateSupporterStatus(std::move(id));
}

QCoro::Task<bool> SupporterService::updateSupporterStatus(QString id)
{
    if (id.trimmed().isEmpty()) {
        consolePrint(lcPeople(), QStringLiteral("[SupporterService] Supporter ID cannot be empty"));
        co_return false;
    }
    auto call = RestCall::orElse(
        RestCall::guarded(
            kSupporterService.line(QStringLiteral("Failed to update supporter status: ")),
            [this, id]() -> QCoro::Task<bool> {
                auto updating = m_repository.updateSupporterStatus(id);
                const std::optional<JsonObject> data = co_await std::move(updating);
                co_return data.has_value();
            }),
        false);
    co_return co_await std::move(call);
}
