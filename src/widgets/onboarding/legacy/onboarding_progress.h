#pragma once

#include "models/onboarding_config.h"
#include "models/onboarding_status.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class StyledTextLabel;
class StepListProgressBar;

// The header of the step-list onboarding: "Setup Progress" with the percentage, a bar that
// fills to the fraction (clipped to its track, so more than 1 fills it and the label still
// reads the larger figure), and one chip per step in the given order; the current chip casts a
// soft shadow. Stateless: setData() redraws it, the bar moving to the new width and each chip
// changing to its new look.
class OnboardingProgress final : public QWidget {
    Q_OBJECT
public:
    struct Data {
        QList<OnboardingStep> steps;
        OnboardingStatus status;
        double progress = 0;
        std::optional<QString> currentStepId;
    };

    // What one chip shows.
    struct Chip {
        QString title;
        int number = 0;
        bool isCurrent = false;
        bool isCompleted = false;
        bool isSkipped = false;
        bool isFailed = false;
        bool isInProgress = false;
    };

    // How long a chip takes to change its look.
    static constexpr int kChipChangeMs = 150;

    explicit OnboardingProgress(Data data, QWidget* parent = nullptr);

    void setData(Data data);

    // progress × 100, rounded half away from zero, and "%".
    [[nodiscard]] static QString percentText(double progress);
    [[nodiscard]] static QList<Chip> chipsFor(const Data& data);

    [[nodiscard]] QString shownPercent() const;
    // The fraction the bar draws now (it moves to a new one over 300 ms).
    [[nodiscard]] double shownFraction() const;
    [[nodiscard]] const QList<Chip>& chips() const { return m_chips; }
    // How far chip `index` has come in changing to its new look: 0 when the change begins, 1 at
    // rest; -1 for no such chip.
    [[nodiscard]] double chipChange(int index) const;

private:
    void rebuildChips();

    Data m_data;
    QList<Chip> m_chips;
    StyledTextLabel* m_percent = nullptr;
    StepListProgressBar* m_bar = nullptr;
    QHBoxLayout* m_strip = nullptr;
};
