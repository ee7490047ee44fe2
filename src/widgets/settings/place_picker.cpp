#include "widgets/settings/place_picker.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace PlacePickerDetail {

constexpr double kChipGap = 8;
constexpr double kFootnoteIcon = 14;
constexpr double kChipRadius = 999;

// A small icon and a text beside it in one colour (tertiary text when none is given).
QWidget* footnote(const AppIcon& icon, const QString& text, std::optional<QRgb> colour,
                  const QString& name, QWidget* parent)
{
    auto* note = new QWidget(parent);
    note->setObjectName(name);
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(parent, 6));
    const auto tone = [colour](const QWidget* context) {
        return colour ? QColor::fromRgba(*colour) : AppTheme::txtTertiary(context);
    };
    auto* mark = new LineIconView(icon, kFootnoteIcon, tone);
    mark->setTopPadding(2);
    row->addWidget(mark, 0, Qt::AlignTop);
    row->addWidget(new StyledTextLabel(text, TextStyles::note, tone), 1);
    return note;
}

} // namespace PlacePickerDetail

PlacePicker::PlacePicker(QList<OperatorPlace> places, std::optional<QStringList> selection,
                         std::function<void(const QStringList&)> onChanged, bool showMissing,
                         QWidget* parent)
    : QWidget(parent)
{
    using namespace PlacePickerDetail;
    setObjectName(QStringLiteral("PlacePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 10));

    auto* question = new QWidget(this);
    auto* texts = new QVBoxLayout(question);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(ZoomScope::pxi(this, 2));
    texts->addWidget(new StyledTextLabel(QStringLiteral("Which of your places is this for?"),
                                         TextStyles::rowHeading, LabelStyles::primary));
    texts->addWidget(new StyledTextLabel(
        places.size() < 2 ? QStringLiteral("Pick the place this account covers.")
                          : QStringLiteral("Pick every place this account covers. If it covers "
                                           "everything, choose the whole business."),
        TextStyles::rowSubtitle, LabelStyles::muted));
    column->addWidget(question);

    const auto report = [onChanged](QStringList next) {
        return [onChanged, next = std::move(next)] {
            if (onChanged) {
                onChanged(next);
            }
        };
    };

    auto* chips = new QWidget(this);
    auto* wrap = new WrapLayout(chips, kChipGap, kChipGap);
    for (const OperatorPlace& place : places) {
        const bool selected = selection && selection->contains(place.subjectId());
        auto* chip = new TintedChoiceChip({.label = place.name(),
                                           .icon = selected ? AppIcons::check : AppIcons::target,
                                           .hint = place.hint(),
                                           .selected = selected,
                                           .tint = AppTheme::tokens(this).brand.rgba(),
                                           .radius = kChipRadius},
                                          report(toggled(selection, place.subjectId())), chips);
        chip->setObjectName(QStringLiteral("place-") + place.subjectId());
        wrap->addWidget(chip);
    }
    column->addWidget(chips);

    const bool whole = selection && selection->isEmpty();
    m_whole = new TintedChoiceChip(
        {.label = QStringLiteral("The whole business"),
         .icon = whole ? AppIcons::check : AppIcons::briefcase,
         .subtitle = QStringLiteral("One account covering everything, like a single bank account"),
         .selected = whole,
         .tint = AppTheme::tokens(this).brand.rgba()},
        report(QStringList()), this);
    m_whole->setObjectName(QStringLiteral("place-whole-business"));
    column->addWidget(m_whole);

    m_severalNote = selection && selection->size() > 1;
    if (m_severalNote) {
        column->addWidget(footnote(
            AppIcons::info,
            QStringLiteral("Covering several places lets us check a payment belongs to one of "
                           "them. It cannot tell us which one \u2014 for that, the payment itself "
                           "has to say. Anything that does not say is reported separately, never "
                           "split between them."),
            std::nullopt, QStringLiteral("place-several-note"), this));
    }
    m_missingNote = showMissing && !selection;
    if (m_missingNote) {
        column->addWidget(footnote(
            AppIcons::circleExclamationPoint,
            QStringLiteral("Choose a place, or the whole business, before you finish."),
            AppTheme::tokens(this).accent.rgba(), QStringLiteral("place-missing-note"), this));
    }
}

bool PlacePicker::shouldAsk(const QList<OperatorPlace>& places)
{
    return places.size() > 1;
}

QStringList PlacePicker::toggled(const std::optional<QStringList>& selection,
                                 const QString& subjectId)
{
    QStringList next = selection.value_or(QStringList());
    if (!next.removeOne(subjectId)) {
        next.append(subjectId);
    }
    return next;
}

TintedChoiceChip* PlacePicker::chipFor(const QString& subjectId) const
{
    return findChild<TintedChoiceChip*>(QStringLiteral("place-") + subjectId);
}
