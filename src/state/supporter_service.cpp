#include "state/supporter_service.h"

#include "utils/async_errors.h"
#include "utils/console.h"

#include <exception>

namespace {

void supporterServiceLog(const QString& line)
{
    consolePrint(QStringLiteral("[SupporterService] ") + line);
}

QString supporterServiceError()
{
    return AsyncErrors::describe(std::current_exception());
}

} // namespace

QCoro::Task<std::optional<MorvestaCard>> SupporterService::getMorvestaCard()
{
    std::optional<MorvestaCard> card;
    try {
        card = co_await m_repository.getMorvestaCard();
    } catch (...) {
        supporterServiceLog(QStringLiteral("Failed to get Morvesta Card: ") + supporterServiceError());
        card.reset();
    }
    co_return card;
}

QCoro::Task<std::optional<MorvestaCard>> SupporterService::generateMorvestaCard()
{
    std::optional<MorvestaCard> card;
    try {
        card = co_await m_repository.generateMorvestaCard();
    } catch (...) {
        supporterServiceLog(QStringLiteral("Failed to generate Morvesta Card: ") +
                            supporterServiceError());
        card.reset();
    }
    co_return card;
}

QCoro::Task<PaginatedResponse<EnrichedSupporter>> SupporterService::getSupporters()
{
    try {
        co_return co_await m_repository.getSupporters();
    } catch (...) {
        supporterServiceLog(QStringLiteral("Failed to get supporters: ") + supporterServiceError());
        throw;
    }
}

QCoro::Task<bool> SupporterService::terminateSupporter(QString id)
{
    co_return co_await updateSupporterStatus(std::move(id));
}

QCoro::Task<bool> SupporterService::updateSupporterStatus(QString id)
{
    if (id.trimmed().isEmpty()) {
        supporterServiceLog(QStringLiteral("Supporter ID cannot be empty"));
        co_return false;
    }
    bool ended = false;
    try {
        const std::optional<JsonObject> data = co_await m_repository.updateSupporterStatus(id);
        ended = data.has_value();
    } catch (...) {
        supporterServiceLog(QStringLiteral("Failed to update supporter status: ") +
                            supporterServiceError());
        ended = false;
    }
    co_return ended;
}
