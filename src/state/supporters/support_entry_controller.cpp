#include "state/supporters/support_entry_controller.h"

#include "state/supporters/supporter_failure.h"
#include "state/supporters/supporter_rules.h"

#include <utility>

SupportEntryController::SupportEntryController(SupporterRepository repository, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(repository))
{
}

SupportEntryController::~SupportEntryController()
{
    blockSignals(true);
    m_lookup.cancel();
    blockSignals(false);
}

QCoro::Task<void> SupportEntryController::submit(QString text)
{
    if (m_lookup.isPending()) {
        co_return;
    }
    const std::optional<QString> slug = SupporterRules::slugOf(text);
    if (!slug || slug->isEmpty()) {
        m_error = QStringLiteral("Please paste a support link or slug.");
        Q_EMIT changed();
        co_return;
    }
    const QString wanted = *slug;
    auto looking =
        m_lookup.run([this, wanted] { return m_repository.getMorvestaCardBySlug(wanted); });
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await std::move(looking);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = SupporterFailure::mentions(outcome.error(), QStringLiteral("404"))
                      ? QStringLiteral("We couldn't find that support link. Make sure you copied "
                                       "it in full.")
                      : QStringLiteral("Something went wrong. Please try again.");
        Q_EMIT changed();
        co_return;
    }
    if (!outcome.value()) {
        m_error = QStringLiteral("That link doesn't look right. Double-check it and try again.");
        Q_EMIT changed();
        co_return;
    }
    Q_EMIT changed();
    Q_EMIT cardFound(outcome.value()->id());
}

void SupportEntryController::clearError()
{
    if (m_error) {
        m_error.reset();
        Q_EMIT changed();
    }
}
