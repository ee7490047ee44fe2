#pragma once

#include "theme/ui/elegant/elegant_pressable.h"

#include <QString>

class QVariantAnimation;

// An on/off switch with an optional label. It keeps no value of its own: a tap anywhere on the
// row (or Space / Enter with focus) emits toggled(!value()), and the caller sets the new value
// back with setValue(), which slides the knob. Disabled (setEnabled(false)): drawn at 50 %
// opacity, no response.
//
// A 44×24 pill track (accent when on, txtTertiary at 10 % when off) with an 18 px white knob
// 3 px inside it; both move over 160 ms on the ease-out curve. With a label: a gap of 12 and
// the label in bodyMedium, txtSecondary, elided when short of room. The row is 40 high.
class ElegantSwitch final : public ElegantPressable {
    Q_OBJECT
public:
    static constexpr double kTrackWidth = 44;
    static constexpr double kTrackHeight = 24;
    static constexpr double kKnob = 18;
    static constexpr double kKnobInset = 3;
    static constexpr double kRowHeight = 40;
    static constexpr double kLabelGap = 12;
    static constexpr int kAnimationMs = 160;

    explicit ElegantSwitch(bool value = false, const QString& label = {},
                           QWidget* parent = nullptr);

    void setValue(bool value);
    [[nodiscard]] bool value() const { return m_value; }
    void setLabel(const QString& label);
    [[nodiscard]] QString label() const { return m_label; }

    // The track's rectangle inside the widget.
    [[nodiscard]] QRectF trackRect() const;
    // 0 off, 1 on; in between while the knob slides.
    [[nodiscard]] double position() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void toggled(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_value;
    QString m_label;
    QVariantAnimation* m_animation;
};
