#pragma once

#include "theme/ui/elegant/surfaces/elegant_tone.h"

#include <QWidget>

// A rounded mark in a tone's colour at an opacity: the status dot (7 × 7, round) and the
// selection bar (3 × 30) of the environment's rail. Sizes follow the zoom; takes no input.
class EnvironmentToneMark final : public QWidget {
    Q_OBJECT
public:
    EnvironmentToneMark(ElegantTone tone, double width, double height, QWidget* parent = nullptr);

    void setTone(ElegantTone tone);
    [[nodiscard]] ElegantTone tone() const { return m_tone; }
    // 0 paints nothing.
    void setOpacity(double opacity);
    [[nodiscard]] double opacity() const { return m_opacity; }
    // The colour painted now (the tone colour at the opacity).
    [[nodiscard]] QColor color() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ElegantTone m_tone;
    double m_width;
    double m_height;
    double m_opacity = 1;
};
