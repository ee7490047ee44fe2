#pragma once

#include "models/question_response.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PrimaryButton;
class QuestionCardShell;

// A yes-or-no question: two primary buttons (radius 8, height 44) instead of a submit button.
// From 360 of width they sit right-aligned in a row, decline then confirm, 8 apart; below it
// they stack at full width, confirm on top. Both are disabled while submitting. A press
// reports only `confirmed`.
class ConfirmationQuestion final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRowMinWidth = 360;
    static constexpr double kGap = 8;

    struct Params {
        QString question;
        std::optional<QString> rationale;
        QString confirmLabel = QStringLiteral("Yes");
        QString declineLabel = QStringLiteral("No");
        bool isSubmitting = false;
    };
    using SubmitCallback = std::function<void(const QuestionResponse&)>;

    ConfirmationQuestion(Params params, SubmitCallback onSubmit, QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    [[nodiscard]] QuestionCardShell* shell() const { return m_shell; }
    [[nodiscard]] PrimaryButton* confirmButton() const { return m_confirm; }
    [[nodiscard]] PrimaryButton* declineButton() const { return m_decline; }

private:
    void refresh();
    void fire(bool confirmed);

    Params m_params;
    SubmitCallback m_onSubmit;
    PrimaryButton* m_confirm = nullptr;
    PrimaryButton* m_decline = nullptr;
    QuestionCardShell* m_shell = nullptr;
};
