#include "pages/settings/desktop_context_exclusion_row.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>

DesktopContextExclusionRow::DesktopContextExclusionRow(const QString& label,
                                                       std::function<void()> onRemove,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_label(label)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, ZoomScope::pxi(this, 2), 0, ZoomScope::pxi(this, 2));
    row->setSpacing(ZoomScope::pxi(this, 8));
    auto* text = new StyledTextLabel(label, AppTheme::labelMedium, [](const QWidget* context) {
        return AppTheme::txtPrimary(context);
    });
    text->setWordWrap(false);
    text->setToolTip(label);
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(text, 1, Qt::AlignVCenter);
    auto* icon = new LineIconView(
        AppIcons::close, 14, [](const QWidget* context) { return AppTheme::txtTertiary(context); });
    m_remove = new TextActionButton(icon, std::move(onRemove));
    m_remove->setPadding(QMarginsF(6, 6, 6, 6));
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setAccessibleName(QStringLiteral("Remove ") + label);
    m_remove->setToolTip(QStringLiteral("Remove"));
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    setAccessibleName(label);
}
