#pragma once

#include "theme/app_icons.h"
#include "theme/ui/elegant/elegant_pressable.h"

#include <QColor>
#include <QString>

#include <optional>

// The pill that opens a menu: optional icon (15 px, txtSecondary) and a gap of 8, the label
// (labelMedium, weight 500, txtPrimary), a gap of 8 and a 16 px down chevron (txtSecondary),
// padding 12 left and right, filled with `fillColor` (bgCard when absent), a 0.5 border in
// bdrLight, radius 6, as wide as its content. The widget itself is the anchor a popup lines up
// with.
//
// It emits tapped() on a click or Space / Enter with focus. A non-tappable pill
// (setTappable(false), the "no callback" case) looks the same but ignores hover and taps.
class ElegantDropdownButton final : public ElegantPressable {
    Q_OBJECT
public:
    static constexpr double kDefaultHeight = 46;
    static constexpr double kPadH = 12;
    static constexpr double kRadius = 6;
    static constexpr double kIconSize = 15;
    static constexpr double kChevronSize = 16;
    static constexpr double kGap = 8;

    explicit ElegantDropdownButton(const QString& label = {}, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    [[nodiscard]] QString label() const { return m_label; }
    void setIcon(std::optional<AppIcon> icon);
    [[nodiscard]] std::optional<AppIcon> icon() const { return m_icon; }
    void setPillHeight(double logicalHeight);
    [[nodiscard]] double pillHeight() const { return m_height; }
    // Absent: bgCard of the current theme, read at paint time.
    void setFillColor(std::optional<QColor> color);
    // A theme colour read at paint time (the select passes bgSecondary).
    void setFillRole(QColor (*role)(const QWidget*));

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QColor fill() const;

    QString m_label;
    std::optional<AppIcon> m_icon;
    double m_height = kDefaultHeight;
    std::optional<QColor> m_fill;
    QColor (*m_fillRole)(const QWidget*) = nullptr;
};
