#pragma once

#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "models/walker_state.h"
#include "theme/text_style.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class OnboardingChromeShell;
class OnboardingProgressStrip;
class OnboardingStepController;
class OnboardingWalkerApi;
class QVBoxLayout;
class QWidget;
class StyledTextLabel;
class ThemeProvider;
struct SkeletonColumn;

// The pieces the onboarding plan steps share: their frame, what they show while loading, the
// locked-in dates and the importance and stream labels of rule rows.
namespace OnboardingPlanParts {

// "Critical", "Important" or "Routine" for a row's importance (compared in lower case).
[[nodiscard]] QString mattersLabel(const QString& matters);
[[nodiscard]] ElegantTone mattersTone(const QString& matters);
// A stream's chip label: the known names ("twitter" -> "X", "meta-ads" -> "Ads", ...) in any
// case; any other name with its first character upper-cased.
[[nodiscard]] QString streamLabel(const QString& stream);
// "7 Mar" for an ISO-8601 time in local time; none when absent or unreadable.
[[nodiscard]] std::optional<QString> lockedInDay(const std::optional<QString>& iso);

// Whether the steps may hand back to the walker and offer Back on this route.
[[nodiscard]] bool isOnboardingPath(const QString& path);

// A wrapped label in `style` and the given colour role (primary, secondary or tertiary text).
enum class Ink { primary, secondary, tertiary };
[[nodiscard]] StyledTextLabel* text(const QString& text, const TextStyle& style,
                                    Ink ink = Ink::primary);

// What a step shows while it loads (see skeletonColumn, in SkeletonStyles::onboarding): `bars`
// bars (a title bar, then text bars), the warming line when not empty, then `cards` cards of
// three bars.
[[nodiscard]] SkeletonColumn loadingColumn(int bars, const QString& warmingLine, int cards);

struct Frame {
    OnboardingChromeShell* shell = nullptr;
    OnboardingProgressStrip* strip = nullptr;
    // The column inside the scrolling body (at most 1,008 wide) that the page fills.
    QVBoxLayout* column = nullptr;
};

// The frame of a plan step: the onboarding chrome with the progress strip, the scrolling centred
// body, Back only when `showBack`, the skip action when `showSkip`. The strip shows `progress`
// (and what the page hands it later); without one it shows nothing until the page hands it the
// walker's progress.
[[nodiscard]] Frame frame(bool showBack, std::function<void()> onBack, bool showSkip,
                          ThemeProvider* theme, const QString& accessibleName,
                          std::optional<WalkerProgress> progress = std::nullopt,
                          const QString& userName = {});

// A progress strip for a page outside the plan steps: it shows the walker's progress once one
// read of it through `api` came (nothing while it runs or after it failed).
[[nodiscard]] OnboardingProgressStrip* readingStrip(std::shared_ptr<const OnboardingWalkerApi> api,
                                                    const QString& userName);

// Removes and deletes (later) every item of `layout`.
void clear(QVBoxLayout* layout);

} // namespace OnboardingPlanParts

// What the plan steps share around their content: the parameters they are opened with, the
// frame (chrome, scrolling column, Back through the walker, the strip following the walker's
// progress) and the way out. The step's state, requests and timers live in its controller,
// which the page owns.
class OnboardingPlanStepPage : public QWidget {
public:
    struct Params {
        // Replaces the current route.
        std::function<void(const QString& route)> go;
        ThemeProvider* theme = nullptr;
    };

    ~OnboardingPlanStepPage() override;

    [[nodiscard]] OnboardingChromeShell* shell() const { return m_shell; }

protected:
    // Takes `step` over (required); its leave() replaces the route.
    OnboardingPlanStepPage(Params params, OnboardingStepController* step, QWidget* parent);

    // Builds the frame (skip action when `showSkip`, Back under "/onboarding/" unless
    // `showBack` is false) and fills the page with it; the strip reads the walker's progress.
    void installFrame(bool showSkip, const QString& accessibleName, bool showBack = true);
    // Fills the page with `frame` and lets its strip follow the controller's progress (read
    // now unless `readProgress` is false).
    void adoptFrame(const OnboardingPlanParts::Frame& frame, bool readProgress = true);
    // Replaces the current route.
    void go(const QString& route);

    Params m_params;
    OnboardingChromeShell* m_shell = nullptr;
    QVBoxLayout* m_column = nullptr;

private:
    OnboardingStepController* m_step = nullptr;
};

// The parameters of a plan step with its controller.
template <class Controller> struct OnboardingPlanStepParams : OnboardingPlanStepPage::Params {
    // The page's state; required. The page takes it over.
    std::unique_ptr<Controller> controller;
};
