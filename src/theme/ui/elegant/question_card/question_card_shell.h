#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantHitlCard;
class PrimaryButton;
class StyledTextLabel;

// The frame every question card shares: inside a human-in-the-loop card with padding 16, the
// question (body 16 px, txtPrimary) and under it the rationale (label 12 px, txtTertiary), 16 of
// space, the kind's body, and with a submit button 20 of space and a right-aligned primary
// button (radius 8, height 44). An empty question hides the rationale too.
//
// The button reads "Saving…" and is disabled while submitting; otherwise it is enabled exactly
// while an onSubmit callback is set. Each press of the enabled button calls it once.
class QuestionCardShell final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPadding = 16;
    static constexpr double kRationaleGap = 4;
    static constexpr double kBodyGap = 16;
    static constexpr double kSubmitGap = 20;
    static constexpr double kButtonRadius = 8;
    static constexpr double kButtonHeight = 44;

    struct Params {
        QString question;
        std::optional<QString> rationale;
        // Every kind passes "Continue".
        QString submitLabel = QStringLiteral("Continue");
        // False for the yes/no kind, whose body holds its own buttons.
        bool showSubmit = true;
        bool isSubmitting = false;
    };

    // Takes `body` over.
    QuestionCardShell(const Params& params, QWidget* body, QWidget* parent = nullptr);
    // A shell around `body` filling `host` edge to edge: the frame every kind sits in.
    static QuestionCardShell* fill(QWidget* host, const Params& params, QWidget* body);

    // An empty callback disables the button (the answer cannot be submitted yet). The callback
    // may delete the card.
    void setOnSubmit(std::function<void()> onSubmit);
    [[nodiscard]] bool canSubmit() const { return bool(m_onSubmit); }
    void setSubmitting(bool submitting);
    [[nodiscard]] bool isSubmitting() const { return m_params.isSubmitting; }

    [[nodiscard]] QWidget* body() const { return m_body; }
    // Null when the shell shows no submit button.
    [[nodiscard]] PrimaryButton* submitButton() const { return m_submit; }
    // Null when the question is empty / when no rationale is shown.
    [[nodiscard]] StyledTextLabel* questionLabel() const { return m_question; }
    [[nodiscard]] StyledTextLabel* rationaleLabel() const { return m_rationale; }
    [[nodiscard]] ElegantHitlCard* card() const { return m_card; }

private:
    void refreshButton();

    Params m_params;
    std::function<void()> m_onSubmit;
    ElegantHitlCard* m_card = nullptr;
    StyledTextLabel* m_question = nullptr;
    StyledTextLabel* m_rationale = nullptr;
    QWidget* m_body = nullptr;
    PrimaryButton* m_submit = nullptr;
};
