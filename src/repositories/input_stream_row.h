#pragma once

#include "models/bound_decision_summary.h"
#include "models/input_stream_kind.h"
#include "models/input_stream_provider.h"
#include "models/input_stream_webhook_mode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The status of an input stream. Wire texts "ACTIVE", "PAUSED", "FAILED", "ARCHIVED".
enum class InputStreamRowStatus { active, paused, failed, archived };

// Read without regard to case; anything else, absent included, is active. Never fails.
[[nodiscard]] InputStreamRowStatus inputStreamRowStatusFromWire(const std::optional<QString>& text);
[[nodiscard]] QString inputStreamRowStatusWire(InputStreamRowStatus status);

// One input stream as the "Sources I watch" list shows it. Immutable.
class InputStreamRow final {
public:
    struct Fields {
        QString id = {};
        // Never empty for a row with a provider: falls back to "provider: source".
        QString name = {};
        std::optional<QString> displayName = {};
        std::optional<QString> description = {};
        InputStreamProvider provider = InputStreamProvider::webhookGeneric;
        QString source = {};
        InputStreamKind kind = InputStreamKind::poll;
        InputStreamRowStatus status = InputStreamRowStatus::active;
        std::optional<qint64> cadenceMinutes = {};
        std::optional<InputStreamWebhookMode> webhookMode = {};
        std::optional<qint64> aggregationWindowMinutes = {};
        std::optional<QString> subjectId = {};
        std::optional<QString> subjectName = {};
        QStringList tags = {};
        std::optional<QString> lastError = {};
        bool trackingBehavior = false;
        QList<BoundDecisionSummary> boundDecisions = {};
    };

    explicit InputStreamRow(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on a present "displayName", "description", "subjectId", "lastError", "schemaTag" or
    // subject name that is not text, a "cadenceMinutes" or "failureCount" that is not a number,
    // and a "tags" or "boundDecisions" that is not a list. "id", "name", "provider", "source",
    // "kind" and "status" read any value as its text; the "config" values and the bound
    // decisions that are not objects are passed over.
    [[nodiscard]] static InputStreamRow fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const std::optional<QString>& displayName() const { return m_f.displayName; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_f.description; }
    [[nodiscard]] InputStreamProvider provider() const { return m_f.provider; }
    [[nodiscard]] const QString& source() const { return m_f.source; }
    [[nodiscard]] InputStreamKind kind() const { return m_f.kind; }
    [[nodiscard]] InputStreamRowStatus status() const { return m_f.status; }
    [[nodiscard]] const std::optional<qint64>& cadenceMinutes() const { return m_f.cadenceMinutes; }
    [[nodiscard]] const std::optional<InputStreamWebhookMode>& webhookMode() const
    {
        return m_f.webhookMode;
    }
    [[nodiscard]] const std::optional<qint64>& aggregationWindowMinutes() const
    {
        return m_f.aggregationWindowMinutes;
    }
    [[nodiscard]] const std::optional<QString>& subjectId() const { return m_f.subjectId; }
    [[nodiscard]] const std::optional<QString>& subjectName() const { return m_f.subjectName; }
    [[nodiscard]] const QStringList& tags() const { return m_f.tags; }
    [[nodiscard]] const std::optional<QString>& lastError() const { return m_f.lastError; }
    [[nodiscard]] bool trackingBehavior() const { return m_f.trackingBehavior; }
    [[nodiscard]] const QList<BoundDecisionSummary>& boundDecisions() const
    {
        return m_f.boundDecisions;
    }

private:
    Fields m_f;
};
