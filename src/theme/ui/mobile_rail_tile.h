#pragma once

#include "theme/app_icons.h"
#include "theme/ui/ink_tap_surface.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One tile of the mobile rail: the icon (the SVG asset at 26 × 26 when given, else the glyph at
// 26) over its label (10 px, line height 1.2, secondary text colour, centred, at most two lines
// cut with an ellipsis), 16 px above and below. The icon is in the primary text colour, in the
// secondary one when muted. The label is the accessible name.
class MobileRailTile final : public InkTapSurface {
    Q_OBJECT
public:
    static constexpr double kIconSize = 26;
    static constexpr double kGap = 8;
    static constexpr double kPaddingX = 6;
    static constexpr double kPaddingY = 16;
    static constexpr int kMaxLines = 2;

    MobileRailTile(const QString& label, std::function<void()> onTap,
                   const std::optional<QString>& asset, const std::optional<AppIcon>& icon,
                   bool muted, QWidget* parent = nullptr);

    [[nodiscard]] const QString& label() const { return m_label; }
    // The asset drawn, or empty when the glyph is drawn.
    [[nodiscard]] const QString& shownAsset() const { return m_shownAsset; }
    [[nodiscard]] bool isMuted() const { return m_muted; }
    // The label's lines as painted at the current width (the last one elided when cut).
    [[nodiscard]] QStringList shownLines() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] double labelWidth() const;

    QString m_label;
    QString m_shownAsset;
    bool m_muted;
    QWidget* m_labelSpace = nullptr;
};
