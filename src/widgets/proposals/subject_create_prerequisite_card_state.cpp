#include "widgets/proposals/subject_create_prerequisite_card_state.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

const QString kOther = QStringLiteral("OTHER");

} // namespace

SubjectCreatePrerequisiteCardState::SubjectCreatePrerequisiteCardState(
    const nlohmann::ordered_json& payload)
    : PrerequisiteCardState(payload)
    , m_name(JsonRead::lenientText(payload, "proposedName").value_or(QString()))
{
    setCategory(JsonRead::lenientText(payload, "category").value_or(QString()).toUpper());
}

SubjectCreatePrerequisiteCardState::~SubjectCreatePrerequisiteCardState() = default;

const QList<QString>& SubjectCreatePrerequisiteCardState::categories()
{
    static const QList<QString> kCategories{QStringLiteral("PERSON"),
                                            QStringLiteral("ORGANIZATION"),
                                            QStringLiteral("PHENOMENON"),
                                            QStringLiteral("EVENT"),
                                            QStringLiteral("REGION"),
                                            QStringLiteral("TOPIC"),
                                            QStringLiteral("MEDIA_OUTLET"),
                                            QStringLiteral("SELF"),
                                            QStringLiteral("COHORT"),
                                            QStringLiteral("WORKFLOW"),
                                            kOther};
    return kCategories;
}

QString SubjectCreatePrerequisiteCardState::categoryLabel(const QString& category)
{
    static const QList<QString> kLabels{
        QStringLiteral("Person"),       QStringLiteral("Organisation"),
        QStringLiteral("Phenomenon"),   QStringLiteral("Event"),
        QStringLiteral("Region"),       QStringLiteral("Topic"),
        QStringLiteral("Media outlet"), QStringLiteral("You / your org"),
        QStringLiteral("Cohort"),       QStringLiteral("Workflow"),
        QStringLiteral("Other")};
    const qsizetype index = categories().indexOf(category);
    return index < 0 ? kLabels.last() : kLabels.at(index);
}

void SubjectCreatePrerequisiteCardState::setCategory(const QString& category)
{
    m_category = categories().contains(category) ? category : kOther;
}

const nlohmann::ordered_json* SubjectCreatePrerequisiteCardState::hintFields() const
{
    const nlohmann::ordered_json& proposed = payload();
    if (!proposed.is_object()) {
        return nullptr;
    }
    const auto found = proposed.find("hintFields");
    return found != proposed.end() && found->is_object() ? &*found : nullptr;
}

nlohmann::ordered_json SubjectCreatePrerequisiteCardState::composeEditedPayload() const
{
    nlohmann::ordered_json edited = nlohmann::ordered_json::object();
    edited["category"] = m_category.toStdString();
    edited["proposedName"] = m_name.trimmed().toStdString();
    if (const nlohmann::ordered_json* hints = hintFields()) {
        edited["hintFields"] = *hints;
    }
    return edited;
}
