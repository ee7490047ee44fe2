#include "state/landing/command_centre_reads.h"

#include "services/net/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <exception>
#include <utility>

namespace {

void logFailure(const QString& prefix, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        consolePrint(lcConnectors(), prefix + RepositoryConventions::errorText(thrown));
    }
}

} // namespace

CommandCentreReads::CommandCentreReads(Readers readers, QObject* parent)
    : QObject(parent)
    , m_readers(std::move(readers))
{
}

CommandCentreReads::~CommandCentreReads() = default;

void CommandCentreReads::start()
{
    AsyncErrors::detach(readConnectedPlatforms());
    AsyncErrors::detach(readLatestAudit());
}

QCoro::Task<void> CommandCentreReads::readConnectedPlatforms()
{
    if (!m_readers.connectedPlatforms) {
        co_return;
    }
    // Each task is made in a statement of its own and then awaited: a lambda with captures that
    // is a temporary of the awaiting full-expression is destroyed twice by GCC 12.
    auto read = m_platformsRead.run([read = m_readers.connectedPlatforms] { return read(); });
    auto outcome = co_await std::move(read);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        logFailure(QStringLiteral("[CCC] Error loading connected platforms: "), outcome.error());
        co_return;
    }
    m_connected = std::move(outcome.value());
    Q_EMIT changed();
}

QCoro::Task<void> CommandCentreReads::readLatestAudit()
{
    std::optional<AuditReport> report;
    if (m_readers.latestAudit) {
        auto read = m_auditRead.run([read = m_readers.latestAudit] { return read(); });
        auto outcome = co_await std::move(read);
        if (outcome.dropped()) {
            co_return;
        }
        if (outcome.failed()) {
            logFailure(QStringLiteral("[CCC] Error loading latest audit: "), outcome.error());
        } else {
            report = std::move(outcome.value());
        }
    }
    m_audit = std::move(report);
    Q_EMIT changed();
}
