#pragma once

#include "models/onboarding_config.h"
#include "models/step_status.h"
#include "theme/app_icons.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class OnboardingInputField;
class OnboardingStepStatus;
class TextActionButton;

// The card of the step at hand: a header (the step glyph on a tinted tile, the title and, while
// the step is pending and may be skipped, "Skip"), the description, then by the step's state
// an input, the "starts automatically" notice, or a status panel followed by the sub-steps.
// Stateless but for the input's text: setSubmitting() and setCanSubmit() change the input in
// place so that what was typed stays.
class OnboardingStepCard final : public QWidget {
    Q_OBJECT
public:
    enum class Content { input, pendingNotice, statusPanel };

    struct Params {
        OnboardingStep step;
        StepStatus status;
        bool isSubmitting = false;
        // Given the trimmed input.
        std::function<void(const QString& text)> onSubmit;
        std::function<void()> onSkip;
        std::function<void()> onRetry;
        // Shown under the input; taken over. May be null.
        QWidget* extraContent = nullptr;
        bool canSubmit = true;
        std::optional<QString> initialInput;
    };

    // The step glyph: a logo asset when the platform lookup knows the key, else an icon.
    struct Glyph {
        std::optional<QString> asset;
        AppIcon icon;
    };

    explicit OnboardingStepCard(Params params, QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    void setCanSubmit(bool canSubmit);

    // By the lower-cased icon key.
    [[nodiscard]] static Glyph glyphFor(const std::optional<QString>& icon);
    // The sub-step's title when not empty, else its id in words ("market_scan" reads
    // "Market Scan").
    [[nodiscard]] static QString substepTitle(const SubstepStatus& substep);

    [[nodiscard]] Content content() const { return m_content; }
    // Null unless the content is that.
    [[nodiscard]] OnboardingInputField* inputField() const { return m_input; }
    [[nodiscard]] OnboardingStepStatus* statusPanel() const { return m_panel; }
    // Null unless shown.
    [[nodiscard]] TextActionButton* headerSkip() const { return m_headerSkip; }
    [[nodiscard]] QWidget* substepList() const { return m_substeps; }

private:
    Params m_params;
    Content m_content = Content::pendingNotice;
    OnboardingInputField* m_input = nullptr;
    OnboardingStepStatus* m_panel = nullptr;
    TextActionButton* m_headerSkip = nullptr;
    QWidget* m_substeps = nullptr;
};
