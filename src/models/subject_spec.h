#pragma once

#include "models/subject_spec_category.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// Whether a subject proposal creates a subject or links one the user already has (named by
// SubjectSpec::matchesExistingSubjectId).
enum class SubjectProposalDisposition { create, matchExisting };

// Case-insensitive "match-existing" or "matchexisting" give matchExisting; everything else,
// absent included, create. Never fails.
[[nodiscard]] SubjectProposalDisposition
subjectProposalDispositionFromWire(const std::optional<QString>& text);
// "SubjectProposalDisposition.create" and so on.
[[nodiscard]] QString enumText(SubjectProposalDisposition disposition);

// A new subject as the agent proposes it and the confirming card sends it back, edited.
// Immutable; copies share the metadata object.
class SubjectSpec final {
public:
    struct Fields {
        QString name = {};
        QStringList aliases = {};
        SubjectSpecCategory category = SubjectSpecCategory::OTHER;
        // A JSON object; null stands for the empty object.
        std::shared_ptr<const nlohmann::ordered_json> metadata = {};
        std::optional<QString> canonicalId = {};
        std::optional<QString> matchesExistingSubjectId = {};
    };

    // The fields copyWith may replace; a field left absent keeps its value.
    struct Changes {
        std::optional<QString> name = {};
        std::optional<QStringList> aliases = {};
        std::optional<SubjectSpecCategory> category = {};
    };

    SubjectSpec() = default;
    explicit SubjectSpec(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on "aliases" that is not a list and on a "category", "canonicalId" or
    // "matchesExistingSubjectId" that is not text; a "metadata" that is not an object, or is
    // nested deeper than JsonRead::kMaxDepth, reads as the empty object.
    [[nodiscard]] static SubjectSpec fromJson(const nlohmann::ordered_json& json);
    // The two optional ids are left out when absent.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] SubjectSpec copyWith(const Changes& changes) const;

    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QStringList& aliases() const { return m_f.aliases; }
    [[nodiscard]] SubjectSpecCategory category() const { return m_f.category; }
    // Always an object, empty when none was sent.
    [[nodiscard]] const nlohmann::ordered_json& metadata() const;
    [[nodiscard]] const std::optional<QString>& canonicalId() const { return m_f.canonicalId; }
    [[nodiscard]] const std::optional<QString>& matchesExistingSubjectId() const
    {
        return m_f.matchesExistingSubjectId;
    }

private:
    Fields m_f;
};
