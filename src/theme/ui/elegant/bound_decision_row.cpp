#include "theme/ui/elegant/bound_decision_row.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QBoxLayout>

BoundDecisionRow::BoundDecisionRow(const BoundDecisionSummary& decision,
                                   std::function<void()> onTap, QWidget* parent)
    : ElegantCard(nullptr, parent)
{
    setPadding(QMarginsF(14, 12, 14, 12));
    setRadius(6);
    setElevation(ElegantElevation::standard);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    m_summary = new StyledTextLabel(decision.summary(), AppTheme::bodyMedium,
                                    [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    column->addWidget(m_summary);
    column->addWidget(new ScaledGap(6));
    m_scope = new ElegantToneChip(decision.scope(), ElegantTone::neutral, false);
    column->addWidget(m_scope, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    row->addWidget(new ScaledGap(0, 8));
    row->addWidget(new LineIconView(AppIcons::chevronRight, 16,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
                   0, Qt::AlignTop);
    bodyLayout()->addLayout(row);
    setAccessibleName(decision.summary());
    setOnTap(std::move(onTap));
}

QString BoundDecisionRow::summaryText() const
{
    return m_summary->text();
}
