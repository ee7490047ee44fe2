#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// A subject (something the user watches) that a strategy draft would create. Immutable; read
// only. Copies share the identifiers object.
class ProposedSubjectManifest final {
public:
    struct Fields {
        QString proposalId = {};
        QString proposedName = {};
        // The kind of subject, as the service names it.
        QString category = {};
        // Handles and other identifiers by key: a JSON object, or null when absent.
        std::shared_ptr<const nlohmann::ordered_json> identifiers = {};
        std::optional<QString> relationship = {};
        std::optional<QString> reasoning = {};
    };

    explicit ProposedSubjectManifest(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "proposalId", "proposedName" or "category"; a non-text text field is a type
    // error. "identifiers" is copied whole when it is an object (nested no deeper than
    // JsonRead::kMaxDepth) and absent otherwise.
    [[nodiscard]] static std::optional<ProposedSubjectManifest>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& proposalId() const { return m_f.proposalId; }
    [[nodiscard]] const QString& proposedName() const { return m_f.proposedName; }
    [[nodiscard]] const QString& category() const { return m_f.category; }
    // Null when absent.
    [[nodiscard]] const nlohmann::ordered_json* identifiers() const
    {
        return m_f.identifiers.get();
    }
    [[nodiscard]] const std::optional<QString>& relationship() const { return m_f.relationship; }
    [[nodiscard]] const std::optional<QString>& reasoning() const { return m_f.reasoning; }

private:
    Fields m_f;
};
