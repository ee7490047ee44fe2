#include "pages/settings/desktop_context_locked_exclusion_row.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>

DesktopContextLockedExclusionRow::DesktopContextLockedExclusionRow(const QString& text,
                                                                   QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    const auto muted = [](const QWidget* context) { return AppTheme::txtTertiary(context); };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, ZoomScope::pxi(this, 6), 0, ZoomScope::pxi(this, 6));
    row->setSpacing(ZoomScope::pxi(this, 10));
    auto* icon = new LineIconView(AppIcons::lock, 14, muted);
    icon->setTopPadding(2);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(new StyledTextLabel(text, AppTheme::labelMedium, muted), 1);
    setAccessibleName(text + QStringLiteral(" (always off-limits)"));
}
