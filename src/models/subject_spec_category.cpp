#include "models/subject_spec_category.h"

#include <utility>

namespace {

constexpr std::pair<SubjectSpecCategory, const char*> kNames[] = {
    {SubjectSpecCategory::PERSON, "PERSON"},
    {SubjectSpecCategory::ORGANIZATION, "ORGANIZATION"},
    {SubjectSpecCategory::PHENOMENON, "PHENOMENON"},
    {SubjectSpecCategory::EVENT, "EVENT"},
    {SubjectSpecCategory::REGION, "REGION"},
    {SubjectSpecCategory::TOPIC, "TOPIC"},
    {SubjectSpecCategory::MEDIA_OUTLET, "MEDIA_OUTLET"},
    {SubjectSpecCategory::SELF, "SELF"},
    {SubjectSpecCategory::WORKFLOW, "WORKFLOW"},
    {SubjectSpecCategory::COHORT, "COHORT"},
    {SubjectSpecCategory::AREA, "AREA"},
    {SubjectSpecCategory::OTHER, "OTHER"},
};

} // namespace

SubjectSpecCategory subjectSpecCategoryFromString(const std::optional<QString>& text)
{
    if (text) {
        const QString upper = text->toUpper();
        for (const auto& [category, name] : kNames) {
            if (upper == QLatin1String(name)) {
                return category;
            }
        }
    }
    return SubjectSpecCategory::OTHER;
}

QString subjectSpecCategoryName(SubjectSpecCategory category)
{
    for (const auto& [value, name] : kNames) {
        if (value == category) {
            return QString::fromLatin1(name);
        }
    }
    return QStringLiteral("OTHER");
}

QString enumText(SubjectSpecCategory category)
{
    return QStringLiteral("SubjectSpecCategory.") + subjectSpecCategoryName(category);
}
