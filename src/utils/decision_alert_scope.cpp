#include "utils/decision_alert_scope.h"

bool decisionAlertSwitchApplies(const QStringList& tags)
{
    for (const QString& tag : tags) {
        if (tag.endsWith(QLatin1String(".layer3"))) {
            return true;
        }
    }
    return false;
}
