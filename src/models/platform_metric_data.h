#pragma once

#include "models/follower_data_point.h"

#include <QList>
#include <QString>

// The figures of one social account over the chosen range.
struct PlatformMetricData {
    QString platform;
    QString accountName;
    // Oldest first.
    QList<FollowerDataPoint> followerHistory;
    qint64 followers = 0;
    qint64 posts = 0;
    qint64 impressions = 0;
    double engagementRate = 0;

    // The account name when not empty, else the platform.
    [[nodiscard]] QString displayName() const
    {
        return accountName.isEmpty() ? platform : accountName;
    }

    friend bool operator==(const PlatformMetricData&, const PlatformMetricData&) = default;
};
