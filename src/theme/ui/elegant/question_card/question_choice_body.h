#pragma once

#include "models/question_card_option.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"

#include <QList>
#include <QString>
#include <QWidget>

class ElegantTextField;
class ScaledGap;
class StyledTextLabel;

// The body of the multi-select and radio cards: one pill per option in a wrapping row (8 apart
// both ways), or "No options provided." without options; with free text, 16 below an "Other"
// field of 2 to 4 lines; and, when a hint is set, 8 below the hint line (body small,
// txtTertiary). The body keeps no answer: it reports taps and edits and shows what it is told.
class QuestionChoiceBody final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPillGap = 8;
    static constexpr double kOtherGap = 16;
    static constexpr double kHintGap = 8;

    // `options` must have distinct values. `otherHint` is the "Other" field's hint; an empty
    // one means no field.
    QuestionChoiceBody(const QList<QuestionCardOption>& options, QuestionOptionPill::Look look,
                       const QString& otherHint, QWidget* parent = nullptr);

    void setPicked(const QStringList& values);
    // An empty text hides the hint line.
    void setHint(const QString& hint);
    [[nodiscard]] QString hint() const;

    [[nodiscard]] QString otherText() const;
    // Null when the body has no "Other" field.
    [[nodiscard]] ElegantTextField* otherField() const { return m_other; }
    [[nodiscard]] QList<QuestionOptionPill*> pills() const { return m_pills; }
    // Null when there are options.
    [[nodiscard]] StyledTextLabel* emptyLabel() const { return m_empty; }

Q_SIGNALS:
    void pillTapped(const QString& value);
    void otherTextChanged();

private:
    QList<QuestionOptionPill*> m_pills;
    StyledTextLabel* m_empty = nullptr;
    ElegantTextField* m_other = nullptr;
    ScaledGap* m_hintGap = nullptr;
    StyledTextLabel* m_hint = nullptr;
};
