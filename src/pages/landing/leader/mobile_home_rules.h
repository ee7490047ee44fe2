#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The measures and texts of the leader's narrow home that follow from its state alone.
class MobileHomeRules final {
public:
    MobileHomeRules() = delete;

    static constexpr double kSwipeSpeed = 500;
    static constexpr int kTitleLimit = 25;

    // Where a horizontal swipe that ends at `velocity` (logical px/s, positive to the right)
    // leads in the narrow layout: right faster than 500 to "/setup-hub", left faster than 500
    // to "/unified-home/ccc"; nothing otherwise and never in the expanded layout.
    [[nodiscard]] static std::optional<QString> swipeDestination(double velocity, bool expanded);

    // The feed's bottom inset: in the expanded layout `safeBottom` + 160; in the narrow one
    // max(h − 48, 0) + 40 for a measured composer height h > 0, else 160.
    [[nodiscard]] static double feedBottomInset(bool expanded, double composerHeight,
                                                double safeBottom = 0);

    // The monogram's scale and opacity for the empty feed's scroll offset.
    [[nodiscard]] static double monogramScale(double scrollOffset);
    [[nodiscard]] static double monogramOpacity(double scrollOffset, bool carouselShown);

    // The part of the name before the first blank; none for no name or an empty one.
    [[nodiscard]] static std::optional<QString> firstName(const std::optional<QString>& name);

    // The top bar's form of a conversation title: its first 25 characters and "..." when longer.
    [[nodiscard]] static QString barTitle(const QString& title);
    // "Today at 9:05", "Yesterday at 17:40", "3 days ago", "4/2/2025" by calendar days in local
    // time; "Unknown" without a time.
    [[nodiscard]] static QString createdText(const std::optional<QDateTime>& created,
                                             const QDateTime& now);
    // The last dot-separated part of a source name ("ConversationSource.others" → "others").
    [[nodiscard]] static QString sourceText(const QString& sourceName);
    // The back button's target in conversation mode.
    [[nodiscard]] static QString backTarget(bool expanded, const std::optional<QString>& from);
};
