#include "theme/ui/tinted_badge.h"

#include "theme/app_theme.h"

#include <QBoxLayout>

TintedBadge::TintedBadge(const QString& text, const TextStyle& style,
                         StyledTextLabel::ColorSource color, QWidget* parent)
    : DecoratedTapSurface(
          Qt::Horizontal, QMarginsF(6, 2, 6, 2),
          [color](const QWidget* w) {
              BoxDecoration d;
              d.fill = AppTheme::withOpacity(color(w), 0.1);
              d.radius = CornerRadii::all(4);
              return d;
          },
          parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new StyledTextLabel(text, style, std::move(color));
    label->setWordWrap(false);
    box()->addWidget(label);
}
