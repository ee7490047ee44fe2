#pragma once

#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/text_style.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DioClient;
class OnboardingChromeShell;
class OnboardingWalkerApi;
class QVBoxLayout;
class QWidget;
class StyledTextLabel;
class ThemeProvider;

// The pieces the onboarding plan steps share: their frame, placeholder, message cards, the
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

// The loading placeholder: `bars` shimmering bars, the warming line when not empty, then
// `cards` cards of three bars.
[[nodiscard]] QWidget* placeholder(int bars, const QString& warmingLine, int cards);

// A card with a bold title, a secondary line and, when `action` is set, a primary button.
[[nodiscard]] QWidget* messageCard(const QString& title, const QString& body,
                                   const QString& actionLabel = {},
                                   std::function<void()> action = {});

// A card tinted for success: check icon, a bold line and an optional second line.
[[nodiscard]] QWidget* successCard(const QString& line, const QString& detail = {});

struct Frame {
    OnboardingChromeShell* shell = nullptr;
    // The column inside the scrolling body (at most 1,008 wide) that the page fills.
    QVBoxLayout* column = nullptr;
};

// The frame of a plan step: the onboarding chrome with the progress strip (read through
// `walkerApi`), the scrolling centred body, Back only when `showBack`, the skip action when
// `showSkip`.
[[nodiscard]] Frame frame(std::shared_ptr<const OnboardingWalkerApi> walkerApi, bool showBack,
                          std::function<void()> onBack, bool showSkip, ThemeProvider* theme,
                          const QString& accessibleName);

// Removes and deletes (later) every item of `layout`.
void clear(QVBoxLayout* layout);

} // namespace OnboardingPlanParts
