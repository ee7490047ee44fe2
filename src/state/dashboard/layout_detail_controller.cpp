#include "state/dashboard/layout_detail_controller.h"

#include "state/dashboard/home_card_requests.h"
#include "utils/console.h"
#include "utils/log_categories.h"

LayoutDetailController::LayoutDetailController(GetLayout getLayout,
                                               std::shared_ptr<const HomeCardRequests> cardRequests,
                                               QObject* parent)
    : QObject(parent)
    , m_getLayout(std::move(getLayout))
    , m_cardRequests(cardRequests ? std::move(cardRequests) : HomeCardRequests::overServices())
{
    if (!m_getLayout) {
        m_getLayout = [](QString id,
                         std::optional<QString> subject) -> QCoro::Task<LayoutSnapshot> {
            const DashboardService service;
            co_return co_await service.getLayout(std::move(id), std::move(subject));
        };
    }
}

QCoro::Task<void> LayoutDetailController::load(QString layoutId, std::optional<QString> subjectId)
{
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    // A task of its own statement: see DashboardController::unowned.
    auto call = m_load.run([get = m_getLayout, layoutId, subjectId]() mutable {
        return get(std::move(layoutId), std::move(subjectId));
    });
    auto outcome = co_await std::move(call);
    // A newer load (other inputs, "Try again") owns the page now, or the page has gone.
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        QString text;
        try {
            outcome.rethrow();
        } catch (const std::exception& error) {
            text = QString::fromUtf8(error.what());
        } catch (...) {
        }
        consolePrint(lcDash(), QStringLiteral("[LayoutDetailPage] Load failed: ") + text);
        m_error = QStringLiteral("I couldn't load this right now.");
    } else {
        m_snapshot = std::move(outcome.value());
    }
    Q_EMIT changed();
}
