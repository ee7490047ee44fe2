#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A playbook that a strategy draft would attach. Immutable; read only.
class ProposedPlaybookAttachmentManifest final {
public:
    struct Fields {
        QString proposalId = {};
        QString tag = {};
        std::optional<QString> title = {};
        std::optional<QString> reasoning = {};
    };

    explicit ProposedPlaybookAttachmentManifest(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "proposalId" or "tag"; a non-text field is a type error.
    [[nodiscard]] static std::optional<ProposedPlaybookAttachmentManifest>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& proposalId() const { return m_f.proposalId; }
    [[nodiscard]] const QString& tag() const { return m_f.tag; }
    [[nodiscard]] const std::optional<QString>& title() const { return m_f.title; }
    [[nodiscard]] const std::optional<QString>& reasoning() const { return m_f.reasoning; }

private:
    Fields m_f;
};
