#include "state/profile/competitors_section_controller.h"

#include <utility>

CompetitorsSectionController::CompetitorsSectionController(CompetitorService service,
                                                           QObject* parent)
    : QObject(parent)
    , m_service(service)
{
}

CompetitorsSectionController::~CompetitorsSectionController()
{
    // The dropped callers resume from here, while every member is still there, and announce
    // nothing.
    blockSignals(true);
    m_load.cancel();
    m_removals.cancelAll();
    blockSignals(false);
}

QCoro::Task<void> CompetitorsSectionController::load()
{
    auto read = co_await m_load.run([this] { return m_service.getCompetitors(); });
    if (read.dropped()) {
        co_return;
    }
    m_rows = read.succeeded() ? std::move(read.value()) : QList<Competitor>();
    m_loaded = true;
    Q_EMIT changed();
}

QCoro::Task<void> CompetitorsSectionController::remove(Competitor row)
{
    const QList<Competitor> copy = m_rows;
    m_rows.removeIf([&](const Competitor& other) { return other.accountId == row.accountId; });
    Q_EMIT changed();
    auto outcome =
        co_await m_removals.run([&] { return m_service.removeCompetitor(row.accountId); });
    if (outcome.dropped() || (outcome.succeeded() && outcome.value())) {
        co_return;
    }
    m_rows = copy;
    Q_EMIT changed();
    Q_EMIT removeFailed();
}
