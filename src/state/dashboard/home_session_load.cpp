#include "state/dashboard/home_session_load.h"

#include "services/net/http_request.h"

#include <exception>
#include <utility>

HomeSessionLoad::HomeSessionLoad(Readers readers, QObject* parent)
    : QObject(parent)
    , m_readers(std::move(readers))
{
}

HomeSessionLoad::~HomeSessionLoad() = default;

QCoro::Task<std::optional<SessionContext>> HomeSessionLoad::readSession(Readers readers)
{
    std::optional<SessionContext> session = readers.cached ? readers.cached() : std::nullopt;
    if (!session && readers.fetch) {
        session = co_await readers.fetch();
    }
    co_return session;
}

QCoro::Task<void> HomeSessionLoad::load()
{
    m_phase = Phase::loading;
    m_session.reset();
    m_failure.reset();
    Q_EMIT changed();
    // Each task is made in a statement of its own and then awaited: a lambda with captures that
    // is a temporary of the awaiting full-expression is destroyed twice by GCC 12.
    auto read = m_read.run([readers = m_readers]() {
        // The app's read, not this screen's: it goes on when the screen closes. The guard ends
        // when the read first suspends, having started its request without the scope's token.
        const HttpCancelToken::Ambient detached(nullptr);
        return readSession(readers);
    });
    auto outcome = co_await std::move(read);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        fail(outcome.error());
        co_return;
    }
    std::optional<SessionContext> session = std::move(outcome.value());
    if (session && m_readers.prepare) {
        auto step = m_read.run([prepare = m_readers.prepare, ready = *session]() {
            const HttpCancelToken::Ambient detached(nullptr);
            return prepare(ready);
        });
        auto prepared = co_await std::move(step);
        if (prepared.dropped()) {
            co_return;
        }
        if (prepared.failed()) {
            fail(prepared.error());
            co_return;
        }
    }
    m_session = std::move(session);
    finish(m_session ? Phase::ready : Phase::failed);
}

void HomeSessionLoad::fail(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        m_failure = QString::fromUtf8(thrown.what());
    } catch (...) {
        m_failure = QString();
    }
    finish(Phase::failed);
}

void HomeSessionLoad::finish(Phase phase)
{
    m_phase = phase;
    Q_EMIT changed();
}
