#pragma once

#include "models/question_card_option.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/elegant_pressable.h"

class InkRipple;
class QVariantAnimation;

// One option of a question card as a tappable pill: padding 16×8, radius 8, a 1-wide border,
// the label in the 16 px body style. The multi-select look fills a picked pill with the brand
// colour; the radio look tints it. A change of the picked state blends fill, border and label
// colour over 150 ms (linear); a press shows an ink ripple clipped to the radius. The pill keeps
// only its look: tapped() reports the tap and the owner decides what is picked.
class QuestionOptionPill final : public ElegantPressable {
    Q_OBJECT
public:
    enum class Look { multiSelect, radio };

    static constexpr double kPadH = 16;
    static constexpr double kPadV = 8;
    static constexpr double kRadius = 8;
    static constexpr double kBorderWidth = 1;
    static constexpr int kBlendMs = 150;

    QuestionOptionPill(QuestionCardOption option, Look look, bool selected,
                       QWidget* parent = nullptr);
    ~QuestionOptionPill() override;

    [[nodiscard]] const QuestionCardOption& option() const { return m_option; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }

    struct Colors {
        QColor fill;
        QColor border;
        QColor label;
    };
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
    QVariantAnimation* m_animation = nullptr;
    InkRipple* m_ripple = nullptr;
};
