#pragma once

#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"

class StyledTextLabel;

// A figure with its caption: an ElegantCard (padding 16×12, radius 6, standard elevation)
// holding the value (size 28, weight 700, line height 1.0) in the tone colour, or txtPrimary for
// `neutral`; a gap of 6; the label in bodySmall, txtSecondary, line height 1.2.
class ElegantStatTile final : public ElegantCard {
    Q_OBJECT
public:
    static constexpr double kPaddingX = 16;
    static constexpr double kPaddingY = 12;
    static constexpr double kGap = 6;

    ElegantStatTile(const QString& value, const QString& label,
                    ElegantTone tone = ElegantTone::neutral, QWidget* parent = nullptr);

    [[nodiscard]] ElegantTone tone() const { return m_tone; }
    [[nodiscard]] QColor valueColor() const;
    [[nodiscard]] StyledTextLabel* valueLabel() const { return m_value; }
    [[nodiscard]] StyledTextLabel* captionLabel() const { return m_label; }

protected:
    void changeEvent(QEvent* event) override;

private:
    ElegantTone m_tone;
    StyledTextLabel* m_value = nullptr;
    StyledTextLabel* m_label = nullptr;
};
