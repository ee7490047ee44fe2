#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class PrimaryButton;
class StyledTextLabel;

// The coloured panel that states a step's progress or outcome: a spinner or a state disc, then
// the message. A failed panel offers "Retry" and "Skip" for the actions it was given (no row
// without either). Stateless.
class OnboardingStepStatus final : public QWidget {
    Q_OBJECT
public:
    enum class Type { processing, completed, failed, skipped };

    [[nodiscard]] static OnboardingStepStatus* processing(const QString& message);
    [[nodiscard]] static OnboardingStepStatus* completed(const QString& message);
    [[nodiscard]] static OnboardingStepStatus* skipped(const QString& message);
    [[nodiscard]] static OnboardingStepStatus*
    failed(const QString& message, std::function<void()> onRetry, std::function<void()> onSkip);

    [[nodiscard]] Type type() const { return m_type; }
    [[nodiscard]] QString message() const;
    // Null when not offered.
    [[nodiscard]] PrimaryButton* retryButton() const { return m_retry; }
    [[nodiscard]] PrimaryButton* skipButton() const { return m_skip; }

private:
    OnboardingStepStatus(Type type, const QString& message, std::function<void()> onRetry,
                         std::function<void()> onSkip);

    Type m_type;
    StyledTextLabel* m_message = nullptr;
    PrimaryButton* m_retry = nullptr;
    PrimaryButton* m_skip = nullptr;
};
