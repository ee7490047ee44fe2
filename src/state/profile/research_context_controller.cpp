#include "state/profile/research_context_controller.h"

#include "services/net/repository_conventions.h"
#include "services/rest/knowledge/research_context_service.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <exception>
#include <utility>

namespace {

QString errorTextOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return RepositoryConventions::errorText(failure);
    }
}

} // namespace

ResearchContextController::ResearchContextController(QString text, QObject* parent)
    : QObject(parent)
    , m_phase(text.isEmpty() ? Phase::loading : Phase::editing)
    , m_savedText(std::move(text))
{
}

ResearchContextController::~ResearchContextController()
{
    // The dropped callers resume from here, while every member is still there, and announce
    // nothing.
    blockSignals(true);
    m_load.cancel();
    m_save.cancel();
    blockSignals(false);
}

QCoro::Task<void> ResearchContextController::load()
{
    auto reading = m_load.run([] { return ResearchContextService::read(); });
    if (m_phase != Phase::loading) {
        m_phase = Phase::loading;
        Q_EMIT changed();
    }
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    if (read.failed()) {
        Q_EMIT loadFailed(errorTextOf(read.error()));
        m_phase = Phase::notLoaded;
        Q_EMIT changed();
        co_return;
    }
    m_savedText = std::move(read.value());
    m_phase = Phase::editing;
    Q_EMIT changed();
}

QCoro::Task<bool> ResearchContextController::save(QString text)
{
    if (isSaving() || m_phase != Phase::editing) {
        co_return false;
    }
    auto outcome = co_await m_save.run([&] { return ResearchContextService::write(text); });
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.failed()) {
        consolePrint(lcSettings(), QStringLiteral("[ResearchContextPage] Error saving content: ") +
                                       errorTextOf(outcome.error()));
        Q_EMIT saveFailed();
        co_return false;
    }
    m_savedText = std::move(text);
    Q_EMIT saveSucceeded();
    co_return true;
}
