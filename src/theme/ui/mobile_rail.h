#pragma once

#include "theme/app_icons.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MobileRailTile;
class QVariantAnimation;
class QVBoxLayout;

// One tile a caller puts on a mobile rail. The asset, when given, is drawn; else the glyph.
struct MobileRailItem {
    QString label;
    std::optional<QString> asset = {};
    std::optional<AppIcon> icon = {};
    // Runs after the rail has slid out.
    std::function<void()> onTap = {};
};

// The narrow layout's side rail over the whole window: a scrim (black at 32 % × t) and a panel
// 96 px wide on the card background, its corners towards the middle rounded by 20, sliding in
// from its edge over 220 ms (ease-out-cubic in, ease-in-cubic out). Lists the primary tiles,
// then, when there are any, a divider and the secondary tiles, then a divider and a muted
// "More". A tile, "More" or the scrim closes it: the panel slides out, the overlay entry goes,
// then the action runs. Escape removes it at once, without an action.
class MobileRailPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWidth = 96;
    static constexpr double kRadius = 20;
    static constexpr int kDurationMs = 220;
    static constexpr double kScrimOpacity = 0.32;
    static constexpr double kListPadding = 12;
    static constexpr double kDividerInset = 16;

    MobileRailPanel(bool fromLeft, QList<MobileRailItem> primary, std::function<void()> onMore,
                    QList<MobileRailItem> secondary, std::function<void()> onClosed,
                    QWidget* parent = nullptr);
    ~MobileRailPanel() override;

    [[nodiscard]] bool isFromLeft() const { return m_fromLeft; }
    // The curved animation value: 0 hidden, 1 fully in.
    [[nodiscard]] double progress() const { return m_t; }
    [[nodiscard]] bool isClosing() const { return m_closing; }
    // Every tile in order, "More" last.
    [[nodiscard]] QList<MobileRailTile*> tiles() const;
    [[nodiscard]] int dividerCount() const { return m_dividers; }
    // The panel's rectangle now, in this widget's coordinates.
    [[nodiscard]] QRect panelRect() const;
    [[nodiscard]] QWidget* panel() const { return m_panel; }

    // Slides out, removes the rail, then runs `after` (when given). Ignored while closing.
    void close(std::function<void()> after = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void addTile(QVBoxLayout* list, const MobileRailItem& item, bool muted);
    void addDivider(QVBoxLayout* list);
    void place();

    bool m_fromLeft;
    std::function<void()> m_onMore;
    std::function<void()> m_onClosed;
    QWidget* m_panel = nullptr;
    QList<MobileRailTile*> m_tiles;
    int m_dividers = 0;
    QVariantAnimation* m_animation = nullptr;
    double m_t = 0;
    bool m_closing = false;
};

// Puts a rail on the root overlay of `context`'s window and returns at once; the rail removes
// itself once it has closed. Answers the panel (null without an overlay); keep it in a
// QPointer.
MobileRailPanel* showMobileRail(QWidget* context, bool fromLeft, QList<MobileRailItem> primary,
                                std::function<void()> onMore, QList<MobileRailItem> secondary = {});
