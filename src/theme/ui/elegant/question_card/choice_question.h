#pragma once

#include "models/question_card_option.h"
#include "models/question_response.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QuestionCardShell;
class QuestionChoiceBody;

// The common frame of the pick-option questions: the shell around a choice body, the "Continue"
// button following canSubmit(), and the submitted answer built from picks() and the "Other"
// text. Options repeating an earlier value are left out. A kind keeps its own picks, reacts to
// taps in pillTapped() and calls refresh() after each change, the first time at the end of its
// own constructor (virtual calls do not reach it from here).
class ChoiceQuestion : public QWidget {
    Q_OBJECT
public:
    using SubmitCallback = std::function<void(const QuestionResponse&)>;

    struct Frame {
        QString question;
        std::optional<QString> rationale;
        QList<QuestionCardOption> options;
        QuestionOptionPill::Look look = QuestionOptionPill::Look::radio;
        // Empty: no "Other" field.
        QString otherHint;
        bool isSubmitting = false;
    };

    void setSubmitting(bool submitting);
    [[nodiscard]] QuestionCardShell* shell() const { return m_shell; }
    [[nodiscard]] QuestionChoiceBody* body() const { return m_body; }

protected:
    ChoiceQuestion(Frame frame, SubmitCallback onSubmit, QWidget* parent);

    // The options as shown: distinct values, in their first order.
    [[nodiscard]] const QList<QuestionCardOption>& options() const { return m_options; }
    [[nodiscard]] QString otherText() const;
    void refresh();

    virtual void pillTapped(const QString& value) = 0;
    // In the order the answer lists them.
    [[nodiscard]] virtual QStringList picks() const = 0;
    [[nodiscard]] virtual bool canSubmit() const = 0;
    // Empty: no hint line.
    [[nodiscard]] virtual QString hint() const { return {}; }

private:
    void handleSubmit();

    QList<QuestionCardOption> m_options;
    SubmitCallback m_onSubmit;
    QuestionCardShell* m_shell = nullptr;
    QuestionChoiceBody* m_body = nullptr;
};
