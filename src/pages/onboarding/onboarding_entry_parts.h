#pragma once

#include <QString>

#include <functional>

class QWidget;
class StyledTextLabel;
class ThemeProvider;

// The pieces the onboarding entry screens share: their centred heading and line and the onboarding
// frame around a centred, scrolling column.
namespace OnboardingEntryParts {

[[nodiscard]] StyledTextLabel* heading(const QString& text);
[[nodiscard]] StyledTextLabel* subtitle(const QString& text);

struct FrameOptions {
    double maxWidth = 640;
    bool showBack = false;
    std::function<void()> onBack = {};
    bool showSkip = false;
    ThemeProvider* theme = nullptr;
    // Taken over; may be null.
    QWidget* progressStrip = nullptr;
};

// `content` in a centred column that scrolls, inside the onboarding frame.
[[nodiscard]] QWidget* frame(QWidget* content, const FrameOptions& options);

} // namespace OnboardingEntryParts
