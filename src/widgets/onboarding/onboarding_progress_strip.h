#pragma once

#include "models/walker_state.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;
class StyledTextLabel;

// The header strip of the onboarding frame: the greeting, "Setup progress" with completed of
// total, and a 6 px bar. It shows the progress record it was given, or the one its page hands
// it later (setProgress moves it; the page reads the walker's progress; the fill grows over
// 300 ms, ease-out cubic). Shows nothing and takes no space until it has a record and while
// total is 0.
class OnboardingProgressStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFillMs = 300;

    struct Params {
        // None: nothing shows until setProgress().
        std::optional<WalkerProgress> progress;
        QString note;
        // The user's name for the greeting; blank for the greeting without a name.
        QString userName;
    };

    explicit OnboardingProgressStrip(Params params, QWidget* parent = nullptr);

    void setProgress(const WalkerProgress& progress);
    // The aside under the greeting ("And btw, " + the trimmed text); blank hides it.
    void setNote(const QString& note);
    [[nodiscard]] QString note() const { return m_params.note; }
    // The counts in use: the record given, else none (0 of 0).
    [[nodiscard]] WalkerProgress counts() const;
    [[nodiscard]] bool isReady() const { return m_params.progress.has_value(); }
    // completed / total, clamped to 0..1 (0 for total 0).
    [[nodiscard]] double fraction() const;
    // The share the bar is filled to now, on its way to fraction().
    [[nodiscard]] double shownFraction() const { return m_shownFraction; }
    [[nodiscard]] QString greeting() const;

private:
    void refresh();

    Params m_params;
    double m_shownFraction = 0;
    StyledTextLabel* m_greeting = nullptr;
    StyledTextLabel* m_note = nullptr;
    StyledTextLabel* m_count = nullptr;
    QWidget* m_bar = nullptr;
    QVariantAnimation* m_animation = nullptr;
};
