#pragma once

#include "models/campaign_status.h"
#include "state/ads/ads_controllers.h"
#include "state/ads/ads_rules.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/styled_text_label.h"

#include <QString>

#include <QMarginsF>

#include <functional>
#include <optional>

class DecoratedTapSurface;
class ElegantCard;
class QWidget;

// Builders shared by the ads overview, the campaign detail page and the campaign dialogs.
namespace AdsParts {

[[nodiscard]] ElegantTone toneOf(AdsRules::Tone tone);
[[nodiscard]] StyledTextLabel::ColorSource toneColour(AdsRules::Tone tone);
// The muted grey of dashes and empty values.
[[nodiscard]] StyledTextLabel::ColorSource muted();
// The banner of the accounts that did not answer: the heading and one "• <line>" per line.
[[nodiscard]] ElegantCard* accountsBanner(const QStringList& lines);
// A tappable box with a hairline border (radius 8 unless given), named `accessibleName`; a
// horizontal row padded by `padding`. `selected` draws the accent border instead; without
// `bordered` it is a bare row that only washes on hover.
[[nodiscard]] DecoratedTapSurface* tapBox(std::function<void()> onTap,
                                          const QString& accessibleName,
                                          const QMarginsF& padding = {12, 10, 12, 10},
                                          double radius = 8, bool selected = false,
                                          bool bordered = true);
// A placeholder bar of the skeletons (the design system's, in the tertiary text at 18 %);
// `width` 0 spans the row.
[[nodiscard]] QWidget* block(double width, double height);
// The change's notice as a toast on `context`; nothing for none.
void showNotice(QWidget* context, const AdsNotice& notice);

} // namespace AdsParts
