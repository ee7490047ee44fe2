#pragma once

#include "models/question_response.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantTextField;
class QuestionCardShell;

// A question answered in the user's own words: one multi-line field (minLines to maxLines)
// starting with the draft. "Continue" is enabled when an empty answer is allowed or the text is
// not blank; the answer is the trimmed text (the empty text when allowed and given).
class ProseQuestion final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kDefaultPlaceholder = "Tell us in your own words…";

    struct Params {
        QString question;
        std::optional<QString> rationale;
        // None shows "Tell us in your own words…".
        std::optional<QString> placeholder;
        QString draft;
        int minLines = 3;
        int maxLines = 6;
        bool allowEmpty = false;
        bool isSubmitting = false;
    };
    using SubmitCallback = std::function<void(const QuestionResponse&)>;

    ProseQuestion(Params params, SubmitCallback onSubmit, QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    [[nodiscard]] QuestionCardShell* shell() const { return m_shell; }
    [[nodiscard]] ElegantTextField* field() const { return m_field; }

private:
    void refresh();
    void handleSubmit();

    Params m_params;
    SubmitCallback m_onSubmit;
    ElegantTextField* m_field = nullptr;
    QuestionCardShell* m_shell = nullptr;
};
