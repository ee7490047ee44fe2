#include "models/subject_spec.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SubjectProposalDisposition subjectProposalDispositionFromWire(const std::optional<QString>& text)
{
    if (text) {
        const QString lower = text->toLower();
        if (lower == u"match-existing" || lower == u"matchexisting") {
            return SubjectProposalDisposition::matchExisting;
        }
    }
    return SubjectProposalDisposition::create;
}

QString enumText(SubjectProposalDisposition disposition)
{
    switch (disposition) {
    case SubjectProposalDisposition::create:
        return QStringLiteral("SubjectProposalDisposition.create");
    case SubjectProposalDisposition::matchExisting:
        return QStringLiteral("SubjectProposalDisposition.matchExisting");
    }
    return QStringLiteral("SubjectProposalDisposition.unknown");
}

SubjectSpec SubjectSpec::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return SubjectSpec({
        .name = anyAsText(json, "name").value_or(QString()),
        .aliases = textFormList(json, "aliases"),
        .category = subjectSpecCategoryFromString(optionalText(json, "category")),
        .metadata = lenientObjectCopy(json, "metadata"),
        .canonicalId = optionalText(json, "canonicalId"),
        .matchesExistingSubjectId = optionalText(json, "matchesExistingSubjectId"),
    });
}

nlohmann::ordered_json SubjectSpec::toJson() const
{
    using Json = nlohmann::ordered_json;
    auto json = Json::object();
    json["name"] = JsonWrite::text(m_f.name);
    json["aliases"] = JsonWrite::textList(m_f.aliases);
    json["category"] = JsonWrite::text(subjectSpecCategoryName(m_f.category));
    json["metadata"] = metadata();
    if (m_f.canonicalId) {
        json["canonicalId"] = JsonWrite::text(*m_f.canonicalId);
    }
    if (m_f.matchesExistingSubjectId) {
        json["matchesExistingSubjectId"] = JsonWrite::text(*m_f.matchesExistingSubjectId);
    }
    return json;
}

SubjectSpec SubjectSpec::copyWith(const Changes& changes) const
{
    Fields f = m_f;
    if (changes.name) {
        f.name = *changes.name;
    }
    if (changes.aliases) {
        f.aliases = *changes.aliases;
    }
    if (changes.category) {
        f.category = *changes.category;
    }
    return SubjectSpec(std::move(f));
}

const nlohmann::ordered_json& SubjectSpec::metadata() const
{
    static const auto kEmpty = nlohmann::ordered_json::object();
    return m_f.metadata ? *m_f.metadata : kEmpty;
}
