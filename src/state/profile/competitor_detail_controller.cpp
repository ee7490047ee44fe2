#include "state/profile/competitor_detail_controller.h"

#include <utility>

CompetitorDetailController::CompetitorDetailController(CompetitorService service,
                                                       QString competitorUserId, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_id(std::move(competitorUserId))
{
}

CompetitorDetailController::~CompetitorDetailController()
{
    // The dropped caller resumes from here, while every member is still there, and announces
    // nothing.
    blockSignals(true);
    m_load.cancel();
    blockSignals(false);
}

QCoro::Task<void> CompetitorDetailController::load()
{
    auto reading = m_load.run([this] { return m_service.getCompetitorDetail(m_id); });
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    std::optional<CompetitorDetail> detail =
        read.succeeded() ? std::move(read.value()) : std::nullopt;
    if (!detail) {
        m_error = QStringLiteral("Could not load competitor");
    } else {
        m_detail = std::move(detail);
    }
    m_loading = false;
    Q_EMIT changed();
}
