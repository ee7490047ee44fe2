#pragma once

#include "theme/ui/elegant/elegant_pressable.h"

#include <QString>

// One decision pill of a multi-item approval card: a small rounded pill with its label. The
// tone sets the look: primary (selected: accent fill, white text), muted (selected: a faint
// tertiary fill) and outline (selected: a faint accent fill and a stronger accent border).
// tapped() reports a tap (click, or Enter / Space with the focus); the card decides what is
// selected.
class MultiItemDecisionPill final : public ElegantPressable {
    Q_OBJECT
public:
    enum class Tone { primary, muted, outline };

    static constexpr double kPadH = 12;
    static constexpr double kPadV = 5;
    static constexpr double kRadius = 14;

    MultiItemDecisionPill(QString label, Tone tone, QWidget* parent = nullptr);

    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] Tone tone() const { return m_tone; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }

    struct Colors {
        QColor fill;
        QColor border;
        QColor text;
    };
    [[nodiscard]] static Colors colorsFor(const QWidget* context, Tone tone, bool selected);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    Tone m_tone;
    bool m_selected = false;
};
