#include "theme/ui/shell/scope_choice_row.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QBoxLayout>

namespace {
constexpr double kPadding = 12;
} // namespace

ScopeChoiceRow::ScopeChoiceRow(const QString& label, bool selected, int selectedWeight, int weight,
                               std::optional<QString> iconAsset, std::function<void()> onTap,
                               QWidget* parent)
    : ElegantCard(nullptr, parent)
    , m_selected(selected)
{
    AccessibleRole::set(this, QAccessible::RadioButton);
    AccessibleRole::setChecked(this, selected);
    setObjectName(QStringLiteral("ScopeChoiceRow"));
    setAccessibleName(label);
    setPadding(QMarginsF(kPadding, kPadding, kPadding, kPadding));
    if (selected) {
        setAccent(AppTheme::color(AppTheme::accent));
    }
    setOnTap(std::move(onTap));

    auto* row = new PaddedBox(Qt::Horizontal, QMarginsF());
    QWidget* mark = nullptr;
    if (iconAsset) {
        mark = new AssetIconView(*iconAsset, kMarkSize, [selected](const QWidget* w) {
            return selected ? AppTheme::color(AppTheme::accent) : AppTheme::txtSecondary(w);
        });
    } else {
        mark = new LineIconView(AppIcons::check, kMarkSize, [selected](const QWidget*) {
            return selected ? AppTheme::color(AppTheme::accent) : QColor(Qt::transparent);
        });
    }
    mark->setObjectName(QStringLiteral("ScopeChoiceMark"));
    row->box()->addWidget(mark, 0, Qt::AlignVCenter);
    row->box()->addWidget(new ScaledGap(0, 12));
    m_label = new StyledTextLabel(
        label, TextStyles::menuLabel.withWeight(selected ? selectedWeight : weight),
        [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_label->setWordWrap(false);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->box()->addWidget(m_label, 1);
    setChild(row);
}

QWidget* ScopeChoiceRow::inset(ScopeChoiceRow* row)
{
    auto* box = new PaddedBox(Qt::Vertical, QMarginsF(12, 2, 12, 2));
    box->box()->addWidget(row);
    return box;
}

QString ScopeChoiceRow::label() const
{
    return m_label->text();
}

int ScopeChoiceRow::labelWeight() const
{
    return m_label->textStyle().weight;
}
