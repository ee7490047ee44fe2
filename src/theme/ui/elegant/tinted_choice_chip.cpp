#include "theme/ui/elegant/tinted_choice_chip.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QVBoxLayout>

namespace TintedChoiceChipDetail {

constexpr double kIconSize = 16;

QColor tinted(QRgb rgb, double alpha)
{
    QColor colour = QColor::fromRgba(rgb);
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace TintedChoiceChipDetail

TintedChoiceChip::TintedChoiceChip(const Content& content, std::function<void()> onTap,
                                   QWidget* parent)
    : QWidget(parent)
    , m_label(content.label)
    , m_selected(content.selected)
{
    using namespace TintedChoiceChipDetail;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const bool selected = content.selected;
    const QRgb tint = content.tint;
    const double radius = content.radius;
    const bool twoLines = content.subtitle.has_value();
    m_surface = new DecoratedTapSurface(
        Qt::Horizontal, twoLines ? QMarginsF{14, 12, 14, 12} : QMarginsF{12, 8, 12, 8},
        [selected, tint, radius](const QWidget* context) {
            BoxDecoration box;
            box.fill = selected ? tinted(tint, kFillAlpha) : AppTheme::bgSecondary(context);
            box.borderColor = selected ? tinted(tint, kBorderAlpha) : AppTheme::bdrLight(context);
            box.borderWidth = 1;
            box.radius = CornerRadii::all(radius);
            return box;
        },
        this);
    m_surface->setRadius(CornerRadii::all(radius));
    m_surface->box()->setSpacing(ZoomScope::pxi(this, 8));
    const auto textColour = [selected, tint](const QWidget* context) {
        return selected ? QColor::fromRgba(tint) : AppTheme::txtPrimary(context);
    };
    if (content.icon) {
        m_surface->box()->addWidget(new LineIconView(*content.icon, kIconSize, textColour), 0,
                                    twoLines ? Qt::AlignTop : Qt::AlignVCenter);
    }
    auto* name = new StyledTextLabel(
        content.label, selected ? TextStyles::chipLabelStrong : TextStyles::chipLabel, textColour);
    name->setWordWrap(false);
    if (twoLines) {
        auto* texts = new QWidget;
        auto* column = new QVBoxLayout(texts);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(ZoomScope::pxi(this, 2));
        column->addWidget(name);
        column->addWidget(
            new StyledTextLabel(*content.subtitle, TextStyles::note, LabelStyles::muted));
        m_surface->box()->addWidget(texts, 1);
    } else {
        m_surface->box()->addWidget(name);
    }
    if (content.hint) {
        auto* hint = new StyledTextLabel(*content.hint, TextStyles::note, LabelStyles::tertiary);
        hint->setWordWrap(false);
        m_surface->box()->addWidget(hint);
    }
    QString accessible = content.label;
    if (content.hint) {
        accessible += QStringLiteral(", ") + *content.hint;
    }
    m_surface->setAccessibleName(
        accessible + (selected ? QStringLiteral(", selected") : QStringLiteral(", not selected")));
    m_surface->setOnTap(std::move(onTap));
    outer->addWidget(m_surface);
}
