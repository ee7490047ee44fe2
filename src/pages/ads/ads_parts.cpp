#include "pages/ads/ads_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/toasts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace AdsParts {

namespace {

QColor partsAccent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

} // namespace

ElegantTone toneOf(AdsRules::Tone tone)
{
    switch (tone) {
    case AdsRules::Tone::critical:
        return ElegantTone::critical;
    case AdsRules::Tone::warning:
        return ElegantTone::warning;
    case AdsRules::Tone::success:
        return ElegantTone::success;
    case AdsRules::Tone::info:
        return ElegantTone::info;
    case AdsRules::Tone::neutral:
        return ElegantTone::neutral;
    }
    return ElegantTone::neutral;
}

StyledTextLabel::ColorSource toneColour(AdsRules::Tone tone)
{
    switch (tone) {
    case AdsRules::Tone::success:
        return [](const QWidget* w) { return AppTheme::tokens(w).toneSuccess; };
    case AdsRules::Tone::neutral:
    case AdsRules::Tone::warning:
        return partsAccent;
    default:
        return [tone](const QWidget*) { return elegantToneColor(toneOf(tone)); };
    }
}

StyledTextLabel::ColorSource muted()
{
    return [](const QWidget* w) { return AppTheme::tokens(w).figureMuted; };
}

ElegantCard* accountsBanner(const QStringList& lines)
{
    auto* card = new ElegantCard;
    card->setObjectName(u"adSetsErrorBanner"_s);
    card->setAccent(partsAccent(card));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(8);
    headRow->addWidget(new LineIconView(AppIcons::triangleExclamationPoint, 14, partsAccent));
    headRow->addWidget(new StyledTextLabel(AdsRules::accountsFailedHeading(int(lines.size())),
                                           TextStyles::rowTitle, AppTheme::txtPrimary),
                       1);
    layout->addWidget(head);
    for (const QString& line : lines) {
        layout->addWidget(
            new StyledTextLabel(u"\u2022 "_s + line, TextStyles::cardText, AppTheme::txtSecondary));
    }
    card->setChild(column);
    return card;
}

DecoratedTapSurface* tapBox(std::function<void()> onTap, const QString& accessibleName,
                            const QMarginsF& padding, double radius, bool selected, bool bordered)
{
    auto* surface = new DecoratedTapSurface(
        Qt::Horizontal, padding, [radius, selected, bordered](const QWidget* w) {
            BoxDecoration decoration;
            if (!bordered) {
                decoration.radius = CornerRadii::all(radius);
                return decoration;
            }
            decoration.fill = AppTheme::bgCard(w);
            decoration.borderColor = selected ? partsAccent(w) : AppTheme::bdrNeutral(w);
            decoration.borderWidth = selected ? 1.5 : 0.5;
            decoration.radius = CornerRadii::all(radius);
            return decoration;
        });
    surface->setRadius(CornerRadii::all(radius));
    surface->setAccessibleName(accessibleName);
    surface->setFocusPolicy(Qt::StrongFocus);
    if (onTap) {
        surface->setOnTap(std::move(onTap));
    }
    return surface;
}

QWidget* block(double width, double height)
{
    return new SkeletonLine(width, height, SkeletonStyles::tertiaryFaint);
}

void showNotice(QWidget* context, const AdsNotice& notice)
{
    switch (notice.kind) {
    case AdsNotice::Kind::none:
        return;
    case AdsNotice::Kind::success:
        showSuccess(context, notice.text);
        return;
    case AdsNotice::Kind::error:
        showError(context, notice.text);
        return;
    case AdsNotice::Kind::warning:
        showWarning(context, notice.text);
        return;
    }
}

} // namespace AdsParts
