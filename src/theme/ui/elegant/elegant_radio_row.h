#pragma once

#include "theme/app_icons.h"
#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"

#include <QString>

// One choice of a radio group: an 18 px mark, a gap of 8 and the label (bodyMedium,
// txtPrimary, weight 600 when selected, wrapping), padding 4×6. It keeps no state: a tap (or
// Space / Enter with focus) emits tapped(), also when the row is already selected; the caller
// decides and sets `selected` back.
//
// The selected mark (circle-dot) is in the tone's colour; the unselected one (circle) in
// txtTertiary.
class ElegantRadioRow final : public ElegantPressable {
    Q_OBJECT
public:
    static constexpr AppIcon kSelectedMark = AppIcons::circleDot;
    static constexpr AppIcon kUnselectedMark = AppIcons::circle;
    static constexpr double kMark = 18;
    static constexpr double kGap = 8;
    static constexpr double kPadH = 4;
    static constexpr double kPadV = 6;

    explicit ElegantRadioRow(const QString& label = {}, bool selected = false,
                             ElegantTone tone = ElegantTone::info, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    [[nodiscard]] QString label() const { return m_label; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setTone(ElegantTone tone);
    [[nodiscard]] ElegantTone tone() const { return m_tone; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont labelFont() const;
    [[nodiscard]] QRectF labelRect(double width) const;

    QString m_label;
    bool m_selected;
    ElegantTone m_tone;
};
