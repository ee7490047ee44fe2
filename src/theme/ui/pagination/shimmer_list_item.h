#pragma once

#include <QList>
#include <QMarginsF>
#include <QWidget>

class CleanContainer;
class ShimmerLoader;

// A ready-made placeholder row of a list: a clean card (margin 16 left and right, 8 above and
// below; inner padding) holding a 48 disc, 12 of space, and a column of a title bar (0.6 of the
// window width, 20 high) and `lineCount` text bars 14 high (0.7 of the window width, the last
// 0.4). Bars are sized from the window, not the row, and held to the room left in the row.
// `height` is carried for the caller; the row's height follows from its content.
class ShimmerListItem final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kAvatarSize = 48;

    ShimmerListItem(double height, const QMarginsF& padding, bool showAvatar, int lineCount,
                    QWidget* parent = nullptr);

    [[nodiscard]] double itemHeight() const { return m_height; }
    [[nodiscard]] ShimmerLoader* avatar() const { return m_avatar; }
    // Title bar first, then the text bars.
    [[nodiscard]] QList<ShimmerLoader*> bars() const { return m_bars; }
    [[nodiscard]] CleanContainer* card() const { return m_card; }

private:
    double m_height;
    CleanContainer* m_card = nullptr;
    ShimmerLoader* m_avatar = nullptr;
    QList<ShimmerLoader*> m_bars;
};
