#pragma once

#include "theme/app_icons.h"
#include "theme/ui/ink_tap_surface.h"

#include <QPointer>
#include <QString>

class QHBoxLayout;
class StyledTextLabel;

// One row of the small settings pages (diagnostics, copy IDs, theme, the narrow privacy hub): a
// square icon tile (40, corner radius 10, the accent tint), 14 of space, the title (15, weight
// 600) over a second line (13, txtSecondary, one line cut with an ellipsis), and a trailing mark
// at the right. The whole row is one rounded tappable surface while it has an onTap callback.
// Its accessible name is the title, its description the second line.
class SettingsActionRow final : public InkTapSurface {
    Q_OBJECT
public:
    enum class Trailing { none, chevron, copy, check, spinner };

    static constexpr double kTile = 40;
    static constexpr double kRadius = 12;

    SettingsActionRow(const AppIcon& icon, const QString& title, const QString& subtitle,
                      QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    void setTrailing(Trailing trailing);
    [[nodiscard]] Trailing trailing() const { return m_trailing; }
    void setIcon(const AppIcon& icon);

private:
    QHBoxLayout* m_layout = nullptr;
    QWidget* m_tile = nullptr;
    StyledTextLabel* m_title = nullptr;
    StyledTextLabel* m_subtitle = nullptr;
    QPointer<QWidget> m_mark;
    Trailing m_trailing = Trailing::none;
};
