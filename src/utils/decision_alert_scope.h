#pragma once

#include <QStringList>

// Whether a decision's alert switch applies: some scope tag ends with ".layer3".
[[nodiscard]] bool decisionAlertSwitchApplies(const QStringList& tags);
