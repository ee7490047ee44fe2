#pragma once

#include "models/ad_set.h"

#include <QList>
#include <QString>
#include <QStringList>

// The audiences of one campaign across its ad accounts, with one line per account that failed.
struct AdSetsResult {
    QList<AdSet> adSets;
    QStringList errors;

    [[nodiscard]] bool isEmpty() const { return adSets.isEmpty(); }
};
