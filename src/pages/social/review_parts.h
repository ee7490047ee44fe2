#pragma once

#include "state/social/review_rules.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"

// What the review list and the review page share.
namespace ReviewParts {

// The design system's tone for a review's tone.
[[nodiscard]] ElegantTone tone(ReviewRules::Tone tone);

} // namespace ReviewParts
