#pragma once

#include "models/strategy.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"

// The chip tone of a strategy's status: draft info, running and reached success, paused warning,
// stopped critical, replaced neutral.
[[nodiscard]] ElegantTone strategyStatusTone(StrategyStatus status);
