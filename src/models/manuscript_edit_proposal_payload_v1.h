#pragma once

#include "models/manuscript_change_v1.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The payload of a "manuscript-edit-proposal-v1" interrupt: a set of changes to an existing
// manuscript, confirmed or declined as a whole. Immutable.
class ManuscriptEditProposalPayloadV1 final {
public:
    struct Fields {
        QString proposalId = {};
        // The manuscript document.
        QString artifactId = {};
        QString documentTitle = {};
        QList<ManuscriptChangeV1> changes = {};
        std::optional<QString> summary = {};
    };

    explicit ManuscriptEditProposalPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "proposalId", "artifactId" or "documentTitle". Changes with an unlisted
    // operation or without a summary are left out. A non-text text field, inside a change too,
    // is a type error.
    [[nodiscard]] static std::optional<ManuscriptEditProposalPayloadV1>
    fromJson(const nlohmann::ordered_json& json);
    // "proposalId", "artifactId", "documentTitle", "changes", then "summary" when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& proposalId() const { return m_f.proposalId; }
    [[nodiscard]] const QString& artifactId() const { return m_f.artifactId; }
    [[nodiscard]] const QString& documentTitle() const { return m_f.documentTitle; }
    [[nodiscard]] const QList<ManuscriptChangeV1>& changes() const { return m_f.changes; }
    [[nodiscard]] const std::optional<QString>& summary() const { return m_f.summary; }

private:
    Fields m_f;
};
