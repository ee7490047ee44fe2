#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// An entity that the assistant watches or that the user runs, as the service returns it.
// Immutable; copies share the metadata object.
class Subject final {
public:
    struct Fields {
        QString id = {};
        QString name = {};
        // A category name as the service sends it, not checked against SubjectSpecCategory;
        // pages read it with subjectSpecCategoryFromString.
        QString category = QStringLiteral("OTHER");
        // The subject's id in the service's shared catalogue.
        std::optional<QString> canonicalId = {};
        // A JSON object of free-form details (a sector, say); null when absent.
        std::shared_ptr<const nlohmann::ordered_json> metadata = {};
        // Other names of the subject.
        QStringList aliases = {};
    };

    Subject() = default;
    explicit Subject(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on a "name", "category" or "canonicalId" that is not text and on a "metadata"
    // that is not an object; "id" and the aliases read any value as text.
    [[nodiscard]] static Subject fromJson(const nlohmann::ordered_json& json);
    // All six keys, absent values as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QString& category() const { return m_f.category; }
    [[nodiscard]] const std::optional<QString>& canonicalId() const { return m_f.canonicalId; }
    // Null when absent.
    [[nodiscard]] const nlohmann::ordered_json* metadata() const { return m_f.metadata.get(); }
    [[nodiscard]] const QStringList& aliases() const { return m_f.aliases; }

private:
    Fields m_f;
};
