#pragma once

#include "state/social/social_rules.h"
#include "utils/timestamp.h"
#include "widgets/social/social_parts.h"

#include <functional>

// One post of the posts list: its text (three lines unless open), its media (the video's
// thumbnail with a play mark, one image, or a grid of up to four tiles with "+<n>"), the counts
// with the insights mark and the age, and "Tap to view comments" while closed. Stateless: built
// again whenever the post or its state changes.
class PostCard final : public SocialCardSurface {
    Q_OBJECT
public:
    struct Params {
        SocialRules::NormalizedPost post;
        bool expanded = false;
        // Empty: the card takes no tap (a tracked page's post).
        std::function<void()> onTap;
        std::function<void()> onInsights;
        // The carousel at an image's index.
        std::function<void(int index)> openImage;
        std::function<void()> openVideo;
        Timestamp now;
    };

    explicit PostCard(Params params, QWidget* parent = nullptr);

    // The shown image tiles (grid or single), in order; for tests.
    [[nodiscard]] int tileCount() const { return m_tiles; }
    // "+<n>" on the fourth tile, else empty.
    [[nodiscard]] const QString& moreText() const { return m_more; }

private:
    QWidget* buildMedia(const Params& params);
    QWidget* buildCounts(const Params& params);
    int m_tiles = 0;
    QString m_more;
};
