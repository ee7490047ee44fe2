#include "widgets/settings/connection_settings_controls.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/cadence_rules.h"
#include "utils/text_controller.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ConnectionSettingsControlsDetail {

constexpr double kCardRadius = 10;
constexpr double kMarker = 18;
constexpr double kRowIcon = 20;

QColor accent(const QWidget* context)
{
    return AppTheme::tokens(context).accent;
}

// A card of the settings sections: the card fill and a border in the light border colour, or
// in the accent when `accented`.
DecoratedTapSurface* settingsCard(Qt::Orientation orientation, std::function<bool()> accented,
                                  QWidget* parent)
{
    auto* card = new DecoratedTapSurface(
        orientation, {14, 12, 14, 12},
        [accented = std::move(accented)](const QWidget* context) {
            BoxDecoration box;
            box.fill = AppTheme::bgCard(context);
            const bool on = accented && accented();
            box.borderColor = on ? accent(context) : AppTheme::bdrLight(context);
            box.borderWidth = on ? 1.5 : 1;
            box.radius = CornerRadii::all(kCardRadius);
            return box;
        },
        parent);
    card->setRadius(CornerRadii::all(kCardRadius));
    return card;
}

QVBoxLayout* bareColumn(QWidget* owner)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

} // namespace ConnectionSettingsControlsDetail

SurfaceRow::SurfaceRow(const TrackingSurface& surface, bool watched, std::function<void()> onTap,
                       QWidget* parent)
    : QWidget(parent)
    , m_watched(watched)
{
    using namespace ConnectionSettingsControlsDetail;
    setObjectName(QStringLiteral("surface-row-") + surface.key);
    auto* outer = bareColumn(this);
    auto* card = settingsCard(Qt::Horizontal, {}, this);
    m_card = card;
    card->box()->setSpacing(ZoomScope::pxi(this, 12));
    card->box()->addWidget(new LineIconView(watched ? AppIcons::eye : AppIcons::circle, kRowIcon,
                                            [watched](const QWidget* context) {
                                                return watched ? accent(context)
                                                               : AppTheme::txtSecondary(context);
                                            }),
                           0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* column = bareColumn(texts);
    column->setSpacing(ZoomScope::pxi(this, 2));
    column->addWidget(
        new StyledTextLabel(surface.label, TextStyles::rowTitle, LabelStyles::primary));
    column->addWidget(
        new StyledTextLabel(surface.description, TextStyles::rowSubtitle, LabelStyles::muted));
    card->box()->addWidget(texts, 1);
    card->setAccessibleName(
        surface.label + (watched ? QStringLiteral(", watched") : QStringLiteral(", not watched")));
    if (onTap) {
        card->setOnTap(std::move(onTap));
    }
    outer->addWidget(card);
}

ModeOption::ModeOption(const QString& label, const QString& description, bool selected,
                       std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_selected(selected)
{
    using namespace ConnectionSettingsControlsDetail;
    auto* outer = bareColumn(this);
    auto* card = settingsCard(
        Qt::Vertical, [selected] { return selected; }, this);
    m_card = card;
    card->box()->setSpacing(ZoomScope::pxi(this, 4));
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(this, 8));
    auto* marker = new LineIconView(selected ? AppIcons::circleCheck : AppIcons::circle, kMarker,
                                    [selected](const QWidget* context) {
                                        if (selected) {
                                            return accent(context);
                                        }
                                        QColor ring = AppTheme::txtSecondary(context);
                                        ring.setAlphaF(ring.alphaF() * 0.5);
                                        return ring;
                                    });
    row->addWidget(marker);
    row->addWidget(new StyledTextLabel(label, TextStyles::rowTitle, LabelStyles::primary), 1);
    card->box()->addWidget(top);
    auto* detail = new StyledTextLabel(description, TextStyles::note, LabelStyles::muted);
    detail->setContentsMargins(ZoomScope::pxi(this, kMarker + 8), 0, 0, 0);
    card->box()->addWidget(detail);
    card->setAccessibleName(label + (selected ? QStringLiteral(", selected") : QString()));
    card->setOnTap(std::move(onTap));
    outer->addWidget(card);
}

ModeToggle::ModeToggle(const QString& mode, std::function<void(const QString&)> onChanged,
                       QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(this, 10));
    const auto report = [onChanged](const char* value) {
        return [onChanged, value] {
            if (onChanged) {
                onChanged(QLatin1String(value));
            }
        };
    };
    m_realtime = new ModeOption(QStringLiteral("Right away"),
                                QStringLiteral("Ping me the moment something happens."),
                                mode == QLatin1String(kRealtime), report(kRealtime), this);
    m_realtime->setObjectName(QStringLiteral("mode-realtime"));
    m_aggregated = new ModeOption(QStringLiteral("In batches"),
                                  QStringLiteral("Roll them up and tell me on a schedule."),
                                  mode == QLatin1String(kAggregated), report(kAggregated), this);
    m_aggregated->setObjectName(QStringLiteral("mode-aggregated"));
    row->addWidget(m_realtime, 1);
    row->addWidget(m_aggregated, 1);
}

MinutesInput::MinutesInput(TextController* controller, const QString& unit, int lowest, int highest,
                           std::function<void(int)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_lowest(lowest)
    , m_highest(highest)
    , m_onChanged(std::move(onChanged))
{
    auto* column = ConnectionSettingsControlsDetail::bareColumn(this);
    column->setSpacing(ZoomScope::pxi(this, 4));
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(this, 10));
    m_field = new ElegantTextField(line);
    m_field->setObjectName(QStringLiteral("minutes-input"));
    m_field->setAccessibleName(QStringLiteral("Batching window in ") + unit);
    m_field->setKeyboardType(ElegantTextField::KeyboardType::number);
    m_field->setInputFormatters(
        {[](const QString&, const QString& after) { return CadenceRules::digitsOnly(after); }});
    m_field->setFixedWidth(ZoomScope::pxi(this, kFieldWidth));
    if (m_controller) {
        m_field->setText(m_controller->text());
        connect(m_controller, &TextController::textChanged, m_field, [this](const QString& text) {
            if (m_field->text() != text) {
                m_field->setText(text);
            }
        });
    }
    connect(m_field, &ElegantTextField::textEdited, this, &MinutesInput::onEdited);
    row->addWidget(m_field);
    row->addWidget(new StyledTextLabel(unit, TextStyles::labelMedium, LabelStyles::muted));
    row->addStretch(1);
    column->addWidget(line);
    m_hint =
        new StyledTextLabel(QStringLiteral("Use a whole number from ") + QString::number(lowest) +
                                QStringLiteral(" to ") + QString::number(highest) +
                                QStringLiteral(" \u2014 until then I keep the last one."),
                            TextStyles::note, LabelStyles::accent, this);
    m_hint->setObjectName(QStringLiteral("minutes-range-hint"));
    m_hint->setVisible(false);
    column->addWidget(m_hint);
}

std::optional<int> MinutesInput::reportable(const QString& text, int lowest, int highest)
{
    const std::optional<qint64> number = CadenceRules::wholeNumber(text);
    if (!number || *number < lowest || *number > highest) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

void MinutesInput::onEdited(const QString& text)
{
    if (m_controller) {
        m_controller->setText(text);
    }
    const std::optional<int> minutes = reportable(text, m_lowest, m_highest);
    m_hint->setVisible(!minutes && !text.isEmpty());
    if (minutes && m_onChanged) {
        m_onChanged(*minutes);
    }
}
