#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <chrono>
#include <optional>

// What became of a failure report.
enum class ReportOutcome {
    // The service confirmed that it notified its team.
    delivered,
    // Not confirmed; the report waits in the queue.
    queued,
};

// Client failure reports to the service ("/diagnostics/client-failure"): at most one per user
// and failure class every 30 minutes; a report the service does not confirm waits in a small
// queue in the preferences ("diagnostics.pending_reports", oldest first, at most 20 entries and
// one per surface and failure class) until a later flush delivers it. The cooldown and outcome
// memory lives for the run only; the queue survives restarts. Nothing here is shown to the user
// and nothing fails its caller: every fallback is a debug line. UI thread only.
class DiagnosticsReporter final {
public:
    DiagnosticsReporter() = delete;

    static constexpr std::chrono::seconds kCooldown{1800};
    static constexpr int kMaxQueued = 20;

    [[nodiscard]] static QString queueKey()
    {
        return QStringLiteral("diagnostics.pending_reports");
    }

    // Reports that the dashboard could not load its cards. Within the cooldown nothing is sent
    // and the last outcome of the key (delivered when none is known) is answered.
    [[nodiscard]] static QCoro::Task<ReportOutcome> report(QString errorDetail);
    // The last outcome recorded in this run for the current user's dashboard report.
    [[nodiscard]] static QCoro::Task<std::optional<ReportOutcome>> outcomeFor();
    // Sends the queued reports one after the other. Returns at once while a flush runs. A report
    // queued while the flush runs stays queued: the flush removes only what it delivered.
    [[nodiscard]] static QCoro::Task<void> flushQueued();

    // Tests only: forgets the cooldowns and outcomes of this run.
    static void resetForTesting();

private:
    static QCoro::Task<std::optional<QString>> readUserId();
    static QCoro::Task<bool> send(nlohmann::ordered_json payload);
    static QCoro::Task<void> runFlush();
};
