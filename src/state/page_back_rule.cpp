#include "state/page_back_rule.h"

PageBackStep pageBackStep(const PageBackFacts& facts)
{
    if (facts.hasOnBack) {
        return PageBackStep::custom;
    }
    if (facts.overlayOnTop && facts.canPop) {
        return PageBackStep::popOverlay;
    }
    if (facts.recordedLocations >= 2) {
        return PageBackStep::historyBack;
    }
    if (facts.canPop) {
        return PageBackStep::pop;
    }
    return PageBackStep::fallback;
}
