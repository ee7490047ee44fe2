#include "pages/social/review_parts.h"

namespace ReviewParts {

ElegantTone tone(ReviewRules::Tone tone)
{
    switch (tone) {
    case ReviewRules::Tone::critical:
        return ElegantTone::critical;
    case ReviewRules::Tone::warning:
        return ElegantTone::warning;
    case ReviewRules::Tone::success:
        return ElegantTone::success;
    case ReviewRules::Tone::info:
        return ElegantTone::info;
    case ReviewRules::Tone::neutral:
        break;
    }
    return ElegantTone::neutral;
}

} // namespace ReviewParts
