#include "widgets/onboarding/manual_cadence_picker.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <limits>

namespace ManualCadencePickerDetail {

constexpr double kChipGap = 8;
constexpr double kChipRadius = 999;
constexpr double kAnchorRadius = 8;

QList<int> minutesOf(const QList<CadencePresetOption>& presets)
{
    QList<int> minutes;
    for (const CadencePresetOption& preset : presets) {
        minutes.append(preset.minutes);
    }
    return minutes;
}

} // namespace ManualCadencePickerDetail

QList<CadencePresetOption> ManualCadencePicker::defaultPresets()
{
    return {{QStringLiteral("Every 15 min"), 15},
            {QStringLiteral("Every hour"), 60},
            {QStringLiteral("Every 4 hours"), 240},
            {QStringLiteral("Every 6 hours"), 360},
            {QStringLiteral("Every day"), 1440}};
}

ManualCadencePicker::ManualCadencePicker(int currentMinutes, std::function<void(int)> onChanged,
                                         int lowest, int highest,
                                         QList<CadencePresetOption> presets, QWidget* parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
    , m_lowest(lowest)
    , m_highest(highest)
    , m_presets(std::move(presets))
    , m_current(currentMinutes)
{
    setObjectName(QStringLiteral("ManualCadencePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 12));
    m_chips = new QWidget(this);
    new WrapLayout(m_chips, ManualCadencePickerDetail::kChipGap,
                   ManualCadencePickerDetail::kChipGap);
    column->addWidget(m_chips);

    m_customRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_customRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(this, 10));
    m_amount = new ElegantTextField(m_customRow);
    m_amount->setObjectName(QStringLiteral("cadence-custom-amount"));
    m_amount->setAccessibleName(QStringLiteral("Custom interval"));
    m_amount->setKeyboardType(ElegantTextField::KeyboardType::number);
    m_amount->setInputFormatters(
        {[](const QString&, const QString& after) { return CadenceRules::digitsOnly(after); }});
    m_amount->setFixedWidth(ZoomScope::pxi(this, kAmountWidth));
    connect(m_amount, &ElegantTextField::textEdited, this,
            &ManualCadencePicker::onCustomValueChanged);
    row->addWidget(m_amount);

    m_unitAnchor = new DecoratedTapSurface(
        Qt::Horizontal, {12, 8, 10, 8},
        [](const QWidget* context) {
            BoxDecoration box;
            box.fill = AppTheme::bgCard(context);
            box.borderColor = AppTheme::bdrLight(context);
            box.borderWidth = 1;
            box.radius = CornerRadii::all(ManualCadencePickerDetail::kAnchorRadius);
            return box;
        },
        m_customRow);
    m_unitAnchor->setObjectName(QStringLiteral("cadence-unit"));
    m_unitAnchor->setRadius(CornerRadii::all(ManualCadencePickerDetail::kAnchorRadius));
    m_unitAnchor->box()->setSpacing(ZoomScope::pxi(this, 6));
    m_unitLabel = new StyledTextLabel(QString(), TextStyles::labelMedium, LabelStyles::primary);
    m_unitLabel->setWordWrap(false);
    m_unitAnchor->box()->addWidget(m_unitLabel);
    m_unitAnchor->box()->addWidget(
        new LineIconView(AppIcons::chevronDown, 16,
                         [](const QWidget* context) { return AppTheme::txtSecondary(context); }));
    m_unitAnchor->setOnTap([this] { openUnitMenu(); });
    row->addWidget(m_unitAnchor);
    row->addStretch(1);
    column->addWidget(m_customRow);

    restoreFromMinutes(currentMinutes, true);
}

void ManualCadencePicker::setCurrentMinutes(int minutes)
{
    if (minutes == m_current) {
        return;
    }
    m_current = minutes;
    restoreFromMinutes(minutes, false);
}

void ManualCadencePicker::restoreFromMinutes(int minutes, bool)
{
    const CadenceRules::CadenceShown shown =
        CadenceRules::restoreFromMinutes(minutes, ManualCadencePickerDetail::minutesOf(m_presets));
    m_selectedPreset = shown.presetMinutes;
    m_customValue = shown.amount;
    m_customUnit = shown.unit;
    m_amount->setText(QString::number(m_customValue));
    rebuildChips();
    refreshCustomRow();
}

void ManualCadencePicker::rebuildChips()
{
    using namespace ManualCadencePickerDetail;
    QLayout* wrap = m_chips->layout();
    while (QLayoutItem* item = wrap->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Out of the tree at once; deleted once the tap that led here has finished.
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    const auto chip = [this](const QString& label, bool selected, const QString& name,
                             std::function<void()> onTap) {
        auto* widget = new TintedChoiceChip({.label = label,
                                             .selected = selected,
                                             .tint = AppTheme::tokens(this).accent.rgba(),
                                             .radius = kChipRadius},
                                            std::move(onTap), m_chips);
        widget->setObjectName(name);
        m_chips->layout()->addWidget(widget);
    };
    for (const CadencePresetOption& preset : m_presets) {
        const int minutes = preset.minutes;
        chip(preset.label, m_selectedPreset == minutes,
             QStringLiteral("cadence-preset-") + QString::number(minutes),
             [this, minutes] { selectPreset(minutes); });
    }
    chip(QStringLiteral("Custom"), !m_selectedPreset, QStringLiteral("cadence-preset-custom"),
         [this] { selectCustom(); });
}

void ManualCadencePicker::refreshCustomRow()
{
    m_customRow->setVisible(!m_selectedPreset);
    m_unitLabel->setText(CadenceRules::unitLabel(m_customUnit));
    m_unitAnchor->setAccessibleName(QStringLiteral("Unit: ") +
                                    CadenceRules::unitLabel(m_customUnit));
}

std::optional<int> ManualCadencePicker::resolveCustomMinutes() const
{
    return CadenceRules::resolveCustomMinutes(m_customValue, m_customUnit, m_lowest, m_highest);
}

void ManualCadencePicker::report(std::optional<int> minutes)
{
    if (minutes && m_onChanged) {
        m_onChanged(*minutes);
    }
}

void ManualCadencePicker::selectPreset(int minutes)
{
    if (m_selectedPreset == minutes) {
        return;
    }
    m_selectedPreset = minutes;
    rebuildChips();
    refreshCustomRow();
    report(minutes);
}

void ManualCadencePicker::selectCustom()
{
    if (!m_selectedPreset) {
        return;
    }
    m_selectedPreset.reset();
    rebuildChips();
    refreshCustomRow();
    report(resolveCustomMinutes());
}

void ManualCadencePicker::onCustomValueChanged(const QString& text)
{
    const std::optional<qint64> number = CadenceRules::wholeNumber(text);
    if (!number || *number == 0 || *number > std::numeric_limits<int>::max()) {
        return;
    }
    m_customValue = static_cast<int>(*number);
    report(resolveCustomMinutes());
}

void ManualCadencePicker::chooseUnit(CadenceRules::CadenceUnit unit)
{
    if (unit == m_customUnit) {
        return;
    }
    m_customUnit = unit;
    refreshCustomRow();
    report(resolveCustomMinutes());
}

void ManualCadencePicker::openUnitMenu()
{
    QList<ElegantPopupItem> items;
    for (const CadenceRules::CadenceUnit unit : CadenceRules::units()) {
        ElegantPopupItem item;
        item.value = static_cast<int>(unit);
        item.label = CadenceRules::unitLabel(unit);
        item.selected = unit == m_customUnit;
        items.append(item);
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::start;
    options.menuWidth = kUnitMenuWidth;
    showElegantPopup(
        m_unitAnchor, items, this,
        [this](const QVariant& value) {
            chooseUnit(static_cast<CadenceRules::CadenceUnit>(value.toInt()));
        },
        options);
}
