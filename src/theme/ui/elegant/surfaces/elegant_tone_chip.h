#pragma once

#include "theme/control_styles.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/ink_tap_surface.h"

#include <functional>

class StyledTextLabel;

// A status chip drawn from ChipStyles::toneSoft or toneSolid: radius 4, padding 8×3 around the
// label (size 11, weight 700, letter spacing
// 0.3), shown unchanged and wrapped onto as many lines as it needs. Solid: the tone colour with
// a white label. Otherwise the tone colour at opacity 0.12 with the label in the tone colour.
// As wide as its label; takes no input.
//
// A chip built from another ChipStyle takes its fill, outline, label colour and type, corners,
// padding and wrapping from the record (a null role takes the record's accent, else the tone
// colour) and is sized as a plain widget. Given an onTap it is a button named by its label, with
// the tap surface's hover wash, ink ripple, focus ring and Enter/Space keys.
class ElegantToneChip final : public InkTapSurface {
    Q_OBJECT
public:
    static constexpr double kRadius = ChipStyles::toneSoft.radius;
    static constexpr double kPaddingX = ChipStyles::toneSoft.padding.left();
    static constexpr double kPaddingY = ChipStyles::toneSoft.padding.top();
    static constexpr double kSoftFillOpacity = ChipStyles::toneSoft.fillOpacity;

    explicit ElegantToneChip(const QString& label, ElegantTone tone = ElegantTone::neutral,
                             bool solid = false, QWidget* parent = nullptr);
    // A chip in `style`'s look. Keeps the address of `style`: a record of static storage
    // (ChipStyles).
    ElegantToneChip(const QString& label, const ChipStyle& style, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    [[nodiscard]] QString label() const;
    void setTone(ElegantTone tone);
    [[nodiscard]] ElegantTone tone() const { return m_tone; }
    void setSolid(bool solid);
    [[nodiscard]] bool isSolid() const { return m_solid; }

    [[nodiscard]] const ChipStyle& style() const
    {
        return m_style ? *m_style : m_solid ? ChipStyles::toneSolid : ChipStyles::toneSoft;
    }
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] QColor labelColor() const;
    [[nodiscard]] StyledTextLabel* labelWidget() const { return m_label; }

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();
    [[nodiscard]] QColor roleOrAccent(ColorRole role) const;

    StyledTextLabel* m_label = nullptr;
    ElegantTone m_tone;
    bool m_solid;
    const ChipStyle* m_style = nullptr;
};
