#include "theme/supporter_colours.h"

namespace SupporterColours {

QRgb levelTone(SupportLevel level)
{
    switch (level) {
    case SupportLevel::sensitive:
        return kBlue;
    case SupportLevel::full:
        return kGreen;
    case SupportLevel::regular:
        break;
    }
    return kOrange;
}

QRgb statusTone(SupporterStatus status)
{
    switch (status) {
    case SupporterStatus::pending:
        return kAmber;
    case SupporterStatus::confirmed:
        return kGreen;
    case SupporterStatus::declined:
    case SupporterStatus::suspended:
    case SupporterStatus::terminated:
        break;
    }
    return kRed;
}

std::optional<BadgeColours> associatesBadge(SupporterStatus status)
{
    switch (status) {
    case SupporterStatus::pending:
        return BadgeColours{kAmber, 0xFFFFF4E1};
    case SupporterStatus::confirmed:
        return BadgeColours{kGreen, 0xFFE1F5E1};
    case SupporterStatus::declined:
        return std::nullopt;
    case SupporterStatus::suspended:
    case SupporterStatus::terminated:
        break;
    }
    return BadgeColours{kRed, 0xFFFFE7E8};
}

} // namespace SupporterColours
