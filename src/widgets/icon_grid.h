#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// One tile of an IconGrid.
struct IconGridItem {
    // The icon file "assets/icons/<icon>.svg".
    QString icon;
    QString label;
    // Without one the tile takes no input.
    std::function<void()> onTap = {};
    bool showBadge = false;
    std::optional<QColor> badgeColor = {};

    // The given badge colour, else the accent of the theme around `context`.
    [[nodiscard]] QColor effectiveBadgeColor(const QWidget* context = nullptr) const;
};

// Tappable icon tiles, four to a row, in rows that wrap: every tile (width − 3 × 16) / 4 wide,
// 16 apart within a row and 20 between rows. A tile holds the icon (24, the primary text colour
// at opacity 0.8), an optional status dot over its top right corner, and the one-line label.
// Measures follow the zoom around the grid.
class IconGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr double kIconSize = 24;
    static constexpr double kSpacing = 16;
    static constexpr double kRunSpacing = 20;
    static constexpr double kIconOpacity = 0.8;
    static constexpr double kTilePadding = 8;
    static constexpr double kLabelGap = 8;
    static constexpr double kBadgeSize = 10;
    static constexpr double kBadgeOverhang = 4;
    static constexpr double kBadgeBorder = 1.5;
    static constexpr double kSplashRadius = 6;

    explicit IconGrid(QList<IconGridItem> items, QWidget* parent = nullptr);

    [[nodiscard]] const QList<IconGridItem>& items() const { return m_items; }
    // The tiles in item order.
    [[nodiscard]] QList<QWidget*> tiles() const { return m_tiles; }

    // The width of one tile on a grid `width` logical pixels wide.
    [[nodiscard]] static double tileWidth(double width);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();
    [[nodiscard]] double scale() const;
    [[nodiscard]] double tileHeight() const;

    QList<IconGridItem> m_items;
    QList<QWidget*> m_tiles;
};
