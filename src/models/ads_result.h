#pragma once

#include "models/ad.h"

#include <QList>
#include <QString>
#include <QStringList>

// The ads of one audience across its ad accounts, with one line per account that failed.
struct AdsResult {
    QList<Ad> ads;
    QStringList errors;

    [[nodiscard]] bool isEmpty() const { return ads.isEmpty(); }
};
