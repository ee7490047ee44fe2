#pragma once

#include "models/question_card_option.h"
#include "theme/control_styles.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/elegant_pressable.h"

class InkRipple;
class QVariantAnimation;

// One option of a question card as a tappable pill drawn from a chip record (padding 16×8,
// radius 8, a 1-wide border), the label in the 16 px body style: ChipStyles::neutral when not
// picked; picked, ChipStyles::selected in the multi-select look (filled with the brand) and
// ChipStyles::accent in the radio look (a brand tint). Colours are read at paint time. A change of
// the picked state blends fill, border and label colour over 150 ms (linear; setBlendMs changes it,
// and it is immediate while the desktop asks for less motion); a press shows an ink
// ripple clipped to the radius. The pill keeps only its look: tapped() reports the tap and the
// owner decides what is picked.
class QuestionOptionPill final : public ElegantPressable {
    Q_OBJECT
public:
    enum class Look { multiSelect, radio };

    // The metrics the pill's records share.
    static constexpr double kPadH = ChipStyles::neutral.padding.left();
    static constexpr double kPadV = ChipStyles::neutral.padding.top();
    static constexpr double kRadius = ChipStyles::neutral.radius;
    static constexpr double kBorderWidth = ChipStyles::neutral.borderWidth;
    static constexpr int kBlendMs = 150;

    QuestionOptionPill(QuestionCardOption option, Look look, bool selected,
                       QWidget* parent = nullptr);
    ~QuestionOptionPill() override;

    [[nodiscard]] const QuestionCardOption& option() const { return m_option; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setBlendMs(int ms) { m_blendMs = ms; }
    // How far the look has come from the previous state to the current one, 0 to 1.
    [[nodiscard]] double blend() const { return m_blend; }

    struct Colors {
        QColor fill;
        QColor border;
        QColor label;
    };
    // The record of a pill settled in `selected`.
    [[nodiscard]] static const ChipStyle& styleFor(Look look, bool selected);
    // The look of a pill settled in `selected`, for the theme around `context`.
    [[nodiscard]] static Colors colorsFor(const QWidget* context, Look look, bool selected);
    [[nodiscard]] static TextStyle labelStyle(Look look, bool selected);
    // The colours shown now (mid-blend while the selection animates).
    [[nodiscard]] Colors shownColors() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] QFont labelFont() const;

    QuestionCardOption m_option;
    Look m_look;
    bool m_selected;
    // 0 shows the look of the previous state, 1 the current one.
    double m_blend = 1;
    int m_blendMs = kBlendMs;
    QVariantAnimation* m_animation = nullptr;
    InkRipple* m_ripple = nullptr;
};
