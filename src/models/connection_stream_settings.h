#pragma once

#include "models/bound_decision_summary.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The settings of one input stream of a connected outside service, with the kind tests the
// settings page uses to choose its controls. Kind, mode and status are kept exactly as sent.
class ConnectionStreamSettings final {
public:
    struct Fields {
        std::optional<QString> id = {};
        std::optional<QString> connectionId = {};
        QString kind = QStringLiteral("WEBHOOK");
        QString provider = {};
        QString source = {};
        QString schemaTag = {};
        QString webhookMode = QStringLiteral("AGGREGATED");
        qint64 aggregationWindowMinutes = 10;
        qint64 cadenceMinutes = 60;
        QString status = QStringLiteral("ACTIVE");
        QStringList watchedSurfaces = {};
        QStringList places = {};
        bool messagingBehavior = false;
        QList<BoundDecisionSummary> boundDecisions = {};
    };

    // The edits copyWith applies; a field left absent keeps its value.
    struct Edits {
        std::optional<QString> webhookMode = std::nullopt;
        std::optional<qint64> aggregationWindowMinutes = std::nullopt;
        std::optional<qint64> cadenceMinutes = std::nullopt;
        std::optional<QStringList> watchedSurfaces = std::nullopt;
    };

    explicit ConnectionStreamSettings(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // The list fields and "messagingBehavior" never fail: wrong elements are dropped.
    [[nodiscard]] static ConnectionStreamSettings fromJson(const nlohmann::ordered_json& json);

    // Exactly "POLL" or "CLOCK".
    [[nodiscard]] bool isPollKind() const;
    // Exactly "WEBHOOK" or "PUSH".
    [[nodiscard]] bool isWebhookKind() const;
    // Exactly "AGGREGATED", whatever the kind.
    [[nodiscard]] bool isAggregated() const;

    // The user's unsaved edits: copyWith({.cadenceMinutes = 30}).
    [[nodiscard]] ConnectionStreamSettings copyWith(const Edits& edits) const;

    [[nodiscard]] const std::optional<QString>& id() const { return m_f.id; }
    [[nodiscard]] const std::optional<QString>& connectionId() const { return m_f.connectionId; }
    [[nodiscard]] const QString& kind() const { return m_f.kind; }
    [[nodiscard]] const QString& provider() const { return m_f.provider; }
    [[nodiscard]] const QString& source() const { return m_f.source; }
    [[nodiscard]] const QString& schemaTag() const { return m_f.schemaTag; }
    [[nodiscard]] const QString& webhookMode() const { return m_f.webhookMode; }
    [[nodiscard]] qint64 aggregationWindowMinutes() const { return m_f.aggregationWindowMinutes; }
    [[nodiscard]] qint64 cadenceMinutes() const { return m_f.cadenceMinutes; }
    [[nodiscard]] const QString& status() const { return m_f.status; }
    [[nodiscard]] const QStringList& watchedSurfaces() const { return m_f.watchedSurfaces; }
    [[nodiscard]] const QStringList& places() const { return m_f.places; }
    [[nodiscard]] bool messagingBehavior() const { return m_f.messagingBehavior; }
    [[nodiscard]] const QList<BoundDecisionSummary>& boundDecisions() const
    {
        return m_f.boundDecisions;
    }

private:
    Fields m_f;
};
