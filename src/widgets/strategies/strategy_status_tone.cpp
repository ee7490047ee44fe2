#include "widgets/strategies/strategy_status_tone.h"

ElegantTone strategyStatusTone(StrategyStatus status)
{
    switch (status) {
    case StrategyStatus::pending:
        return ElegantTone::info;
    case StrategyStatus::active:
    case StrategyStatus::achieved:
        return ElegantTone::success;
    case StrategyStatus::paused:
        return ElegantTone::warning;
    case StrategyStatus::abandoned:
        return ElegantTone::critical;
    case StrategyStatus::superseded:
        return ElegantTone::neutral;
    }
    return ElegantTone::neutral;
}
