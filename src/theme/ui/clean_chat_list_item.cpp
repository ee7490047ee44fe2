#include "theme/ui/clean_chat_list_item.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_aligned_box.h"
#include "utils/relative_time.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// The colour of `role` in the theme around `w`, at `opacity` (the role's own alpha at 1).
QColor cleanChatRoleColor(const QWidget* w, ColorRole role, double opacity = 1)
{
    const QColor c = roleColor(AppTheme::tokens(w), role);
    return opacity >= 1 ? c : AppTheme::withOpacity(c, opacity);
}
} // namespace

CleanChatListItem::CleanChatListItem(const Options& options, QWidget* parent)
    : InkTapSurface(parent)
{
    AccessibleRole::set(this, QAccessible::ListItem);
    // The record is a named variant, which lives for the whole run.
    const ListRowStyle* s = &ListRowStyles::chat;
    setRadius(CornerRadii::all(s->radius));
    setOnTap(options.onTap);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->addWidget(topAlignedBox(new AssetIconView(options.iconAsset, s->iconSize,
                                                   [s](const QWidget* w) {
                                                       return cleanChatRoleColor(w, s->icon,
                                                                                 s->iconOpacity);
                                                   }),
                                 2));
    row->addWidget(new ScaledGap(0, s->iconGap));

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    m_title =
        new StyledTextLabel(options.title, TextStyles::sheetHeading.withSpacing(-0.1),
                            [s](const QWidget* w) { return cleanChatRoleColor(w, s->title); });
    m_title->setWordWrap(false);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(m_title, 1, Qt::AlignTop);
    head->addWidget(new ScaledGap(0, s->trailingGap));
    m_time = new StyledTextLabel(formatRelativeTime(options.updatedAt),
                                 TextStyles::chipTag.withWeight(400).withSpacing(0.6),
                                 [s](const QWidget* w) { return cleanChatRoleColor(w, s->meta); });
    m_time->setWordWrap(false);
    head->addWidget(m_time, 0, Qt::AlignTop);
    column->addLayout(head);
    if (options.preview && !options.preview->isEmpty()) {
        column->addWidget(new ScaledGap(6));
        m_preview = new ClampedTextLabel(
            *options.preview, TextStyles::cardText.withWeight(300),
            [s](const QWidget* w) { return cleanChatRoleColor(w, s->subtitle); }, 2);
        column->addWidget(m_preview);
    }
    row->addLayout(column, 1);
    row->addWidget(topAlignedBox(new LineIconView(AppIcons::chevronRight, s->chevronSize,
                                                  [s](const QWidget* w) {
                                                      return cleanChatRoleColor(w, s->chevron,
                                                                                s->chevronOpacity);
                                                  }),
                                 8, 8));
    setAccessibleName(options.title);
    setPadding(s->padding);
}

QString CleanChatListItem::titleText() const
{
    return m_title->text();
}

QString CleanChatListItem::timeText() const
{
    return m_time->text();
}
