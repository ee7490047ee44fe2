#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct PersonaRole;

// The rotating lines of the onboarding flavour strip.
namespace OnboardingFlavorLines {

// The role's non-empty working lines; none without a role.
[[nodiscard]] QStringList linesOf(const PersonaRole* role);

// The role picked in the vertical onboarding: the catalogue role whose id is `roleId`.
[[nodiscard]] const PersonaRole* pickedRole(const std::optional<QString>& roleId);

// The line after `current` given a random draw: with more than one line a draw equal to the
// current index moves on to the next one (wrapping), so no line repeats at once.
[[nodiscard]] int nextIndex(int current, int drawn, int count);

} // namespace OnboardingFlavorLines
