#include "theme/ui/elegant/elegant_empty_state.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QVBoxLayout>

ElegantEmptyState::ElegantEmptyState(const Options& options, QWidget* parent)
    : ElegantCard(nullptr, parent)
{
    setPadding(QMarginsF(kPadding, kPadding, kPadding, kPadding));
    setElevation(ElegantElevation::flat);
    setRadius(6);

    m_column = new QWidget;
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A taller card than the column needs keeps the column in its middle.
    column->addStretch(1);
    const auto tertiary = [](const QWidget* w) { return AppTheme::txtTertiary(w); };
    QWidget* icon = nullptr;
    if (options.iconAsset) {
        icon = new AssetIconView(*options.iconAsset, kIconSize, tertiary);
    } else if (options.icon) {
        icon = new LineIconView(*options.icon, kIconSize, tertiary);
    }
    if (icon) {
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addWidget(new ScaledGap(16));
    }
    m_title = new StyledTextLabel(options.title, TextStyles::headlineSmall,
                                  [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);
    if (options.message) {
        column->addWidget(new ScaledGap(8));
        m_message = new StyledTextLabel(*options.message, AppTheme::bodyMedium,
                                        [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        m_message->setAlignment(Qt::AlignHCenter);
        column->addWidget(m_message);
        column->addWidget(new ScaledGap(16));
    } else if (options.action) {
        column->addWidget(new ScaledGap(16));
    }
    if (options.action) {
        column->addWidget(options.action, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    setChild(m_column);
    setAccessibleName(options.title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QList<QWidget*> ElegantEmptyState::columnWidgets() const
{
    QList<QWidget*> widgets;
    auto* layout = m_column->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* w = layout->itemAt(i)->widget()) {
            widgets.append(w);
        }
    }
    return widgets;
}
