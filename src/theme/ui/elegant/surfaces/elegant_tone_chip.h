#pragma once

#include "theme/control_styles.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"

#include <QWidget>

class StyledTextLabel;

// A status chip drawn from ChipStyles::toneSoft or toneSolid: radius 4, padding 8×3 around the
// label (size 11, weight 700, letter spacing
// 0.3), shown unchanged and wrapped onto as many lines as it needs. Solid: the tone colour with
// a white label. Otherwise the tone colour at opacity 0.12 with the label in the tone colour.
// As wide as its label; takes no input.
class ElegantToneChip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = ChipStyles::toneSoft.radius;
    static constexpr double kPaddingX = ChipStyles::toneSoft.padding.left();
    static constexpr double kPaddingY = ChipStyles::toneSoft.padding.top();
    static constexpr double kSoftFillOpacity = ChipStyles::toneSoft.fillOpacity;

    explicit ElegantToneChip(const QString& label, ElegantTone tone = ElegantTone::neutral,
                             bool solid = false, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    [[nodiscard]] QString label() const;
    void setTone(ElegantTone tone);
    [[nodiscard]] ElegantTone tone() const { return m_tone; }
    void setSolid(bool solid);
    [[nodiscard]] bool isSolid() const { return m_solid; }

    [[nodiscard]] const ChipStyle& style() const
    {
        return m_solid ? ChipStyles::toneSolid : ChipStyles::toneSoft;
    }
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor labelColor() const;
    [[nodiscard]] StyledTextLabel* labelWidget() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    StyledTextLabel* m_label = nullptr;
    ElegantTone m_tone;
    bool m_solid;
};
