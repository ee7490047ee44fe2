#pragma once

#include "widgets/proposals/prerequisite_card_state.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// What a subject create prerequisite card keeps for as long as its interrupt card lives: the
// payload as the last render gave it, the text of the name field and the chosen kind.
class SubjectCreatePrerequisiteCardState final : public PrerequisiteCardState {
public:
    // The name starts as "proposedName" as it stands; the kind as "category" upper-cased when
    // that is one of the kinds, else "OTHER".
    explicit SubjectCreatePrerequisiteCardState(const nlohmann::ordered_json& payload);
    ~SubjectCreatePrerequisiteCardState() override;

    // The kinds in the selector's order, and their labels ("Person", "You / your org", ...).
    [[nodiscard]] static const QList<QString>& categories();
    [[nodiscard]] static QString categoryLabel(const QString& category);

    [[nodiscard]] const QString& nameText() const { return m_name; }
    void setNameText(const QString& text) { m_name = text; }
    [[nodiscard]] const QString& category() const { return m_category; }
    // A kind outside the list becomes "OTHER".
    void setCategory(const QString& category);

    // "reason", trimmed.
    [[nodiscard]] QString reason() const { return text("reason"); }
    // The payload's "hintFields" when it is an object, else null.
    [[nodiscard]] const nlohmann::ordered_json* hintFields() const;

    // {"category", "proposedName" (trimmed, may be empty), "hintFields" as proposed when the
    // payload has an object there}.
    [[nodiscard]] nlohmann::ordered_json composeEditedPayload() const;

private:
    QString m_name;
    QString m_category;
};
