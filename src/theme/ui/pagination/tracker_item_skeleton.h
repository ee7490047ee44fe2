#pragma once

#include <QList>
#include <QWidget>

class CleanContainer;
class ShimmerLoader;

// The placeholder row of the tracker lists: a full-width clean card (margin 16 left and right, 6
// above and below, padding 16) holding a 40 disc, 16 of space, and four bars: full width 16 high,
// 120 wide 14 high, full width 12 high, and 0.6 of the window width 12 high.
class TrackerItemSkeleton final : public QWidget {
    Q_OBJECT
public:
    explicit TrackerItemSkeleton(QWidget* parent = nullptr);

    [[nodiscard]] ShimmerLoader* avatar() const { return m_avatar; }
    [[nodiscard]] QList<ShimmerLoader*> bars() const { return m_bars; }

private:
    ShimmerLoader* m_avatar = nullptr;
    QList<ShimmerLoader*> m_bars;
};
