#pragma once

#include "models/question_card_option.h"
#include "models/question_response.h"
#include "state/picked_values.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <optional>

class QuestionCardShell;
class QuestionChoiceBody;

// A question answered by picking several options (and, with free text, an "Other" text). Picks
// are kept in picking order; a tap toggles, also while submitting. "Continue" is enabled with at
// least the minimum picks (1 when none is given) or a non-blank "Other" text; the suggested
// maximum only adds a hint. Options repeating an earlier value are left out.
class MultiSelectQuestion final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString question;
        QList<QuestionCardOption> options;
        std::optional<QString> rationale;
        std::optional<qint64> minSelections;
        std::optional<qint64> maxSelections;
        bool allowFreeText = false;
        bool isSubmitting = false;
    };
    using SubmitCallback = std::function<void(const QuestionResponse&)>;

    MultiSelectQuestion(Params params, SubmitCallback onSubmit, QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    [[nodiscard]] QStringList pickedValues() const { return m_picked.values(); }
    [[nodiscard]] QuestionCardShell* shell() const { return m_shell; }
    [[nodiscard]] QuestionChoiceBody* body() const { return m_body; }

private:
    void toggle(const QString& value);
    void refresh();
    void handleSubmit();

    Params m_params;
    SubmitCallback m_onSubmit;
    PickedValues m_picked;
    QuestionCardShell* m_shell = nullptr;
    QuestionChoiceBody* m_body = nullptr;
};
