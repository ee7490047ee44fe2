#pragma once

#include "utils/timestamp.h"

#include <QtGlobal>

// One point of an account's follower history.
struct FollowerDataPoint {
    Timestamp capturedAt;
    qint64 followers = 0;

    // When the count was taken.
    [[nodiscard]] const Timestamp& date() const { return capturedAt; }

    friend bool operator==(const FollowerDataPoint&, const FollowerDataPoint&) = default;
};
