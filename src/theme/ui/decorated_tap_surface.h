#pragma once

#include "theme/box_decoration.h"
#include "theme/ui/ink_tap_surface.h"

#include <QMarginsF>
#include <QPointer>

#include <functional>

class QBoxLayout;
class ShadowUnderlay;

// An InkTapSurface that draws a box under its wash: the fill, border and radii the decoration
// source gives at paint time (unscaled logical measures; the surface applies the zoom), with the
// box's shadows cast outside it. Holds a padded row or column for its content. Without onTap it
// is a plain decorated box that takes no input.
class DecoratedTapSurface : public InkTapSurface {
    Q_OBJECT
public:
    using DecorationSource = std::function<BoxDecoration(const QWidget*)>;

    DecoratedTapSurface(Qt::Orientation orientation, const QMarginsF& padding,
                        DecorationSource decoration, QWidget* parent = nullptr);
    ~DecoratedTapSurface() override;

    [[nodiscard]] QBoxLayout* box() const { return m_box; }
    // Unscaled, as painted now.
    [[nodiscard]] BoxDecoration decoration() const;
    // Call when the shadows change size.
    void syncShadow();

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();
    [[nodiscard]] BoxDecoration scaledDecoration() const;

    QBoxLayout* m_box = nullptr;
    QMarginsF m_padding;
    DecorationSource m_decoration;
    QPointer<ShadowUnderlay> m_shadow;
};
