#pragma once

#include "theme/ui/elegant/elegant_pressable.h"

#include <QColor>
#include <QRectF>

#include <functional>

class QPainter;

// A square tick box of 18 (radius 4): filled with its colour and a white tick while ticked, a
// strong outline when not. A tap (or Space / Enter with focus) emits toggled() with the new
// state; the owner decides whether to keep it (setTicked). Disabled it shows at 40 % and takes
// no input. Give it an accessible name: it has no text of its own.
class ElegantTickBox final : public ElegantPressable {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    static constexpr double kBox = 18;
    static constexpr double kRadius = 4;

    // `color` fills a ticked box; the accent when empty.
    explicit ElegantTickBox(bool ticked, ColorSource color = {}, QWidget* parent = nullptr);

    [[nodiscard]] bool isTicked() const { return m_ticked; }
    void setTicked(bool ticked);

    [[nodiscard]] QSize sizeHint() const override;

    // Paints a box of side `square.width()` for `context`'s zoom: filled with `fill` and a white
    // tick when ticked, else a strong outline. For controls that draw their own tick box.
    static void paintBox(QPainter& painter, const QWidget* context, const QRectF& square,
                         bool ticked, const QColor& fill);

Q_SIGNALS:
    void toggled(bool ticked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorSource m_color;
    bool m_ticked = false;
};
