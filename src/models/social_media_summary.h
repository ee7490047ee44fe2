#pragma once

#include <QtGlobal>

// Totals over every account of the analytics page.
struct SocialMediaSummary {
    qint64 totalFollowers = 0;
    // Rounded to two decimals.
    double averageEngagementRate = 0;
    qint64 totalPosts = 0;
    qint64 totalImpressions = 0;

    [[nodiscard]] double avgEngagementRate() const { return averageEngagementRate; }

    // All three totals are 0 (the page then shows its empty view).
    [[nodiscard]] bool hasNoTotals() const
    {
        return totalFollowers == 0 && totalPosts == 0 && totalImpressions == 0;
    }

    friend bool operator==(const SocialMediaSummary&, const SocialMediaSummary&) = default;
};
