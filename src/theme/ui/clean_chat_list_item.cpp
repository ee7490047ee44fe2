#include "theme/ui/clean_chat_list_item.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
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
constexpr double kCleanChatPadding = 20;
constexpr double kChevronOpacity = 0.5;
} // namespace

CleanChatListItem::CleanChatListItem(const Options& options, QWidget* parent)
    : InkTapSurface(parent)
{
    setRadius(CornerRadii::all(6));
    setOnTap(options.onTap);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->addWidget(
        topAlignedBox(new AssetIconView(options.iconAsset, 22,
                                        [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
                      2));
    row->addWidget(new ScaledGap(0, 16));

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    m_title = new StyledTextLabel(options.title, TextStyles::sheetHeading.withSpacing(-0.1),
                                  [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_title->setWordWrap(false);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(m_title, 1, Qt::AlignTop);
    head->addWidget(new ScaledGap(0, 12));
    m_time = new StyledTextLabel(formatRelativeTime(options.updatedAt),
                                 TextStyles::chipTag.withWeight(400).withSpacing(0.6),
                                 [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    m_time->setWordWrap(false);
    head->addWidget(m_time, 0, Qt::AlignTop);
    column->addLayout(head);
    if (options.preview && !options.preview->isEmpty()) {
        column->addWidget(new ScaledGap(6));
        m_preview = new ClampedTextLabel(
            *options.preview, TextStyles::cardText.withWeight(300),
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, 2);
        column->addWidget(m_preview);
    }
    row->addLayout(column, 1);
    row->addWidget(topAlignedBox(new LineIconView(AppIcons::chevronRight, 20,
                                                  [](const QWidget* w) {
                                                      return AppTheme::withOpacity(
                                                          AppTheme::txtTertiary(w),
                                                          kChevronOpacity);
                                                  }),
                                 8, 8));
    setAccessibleName(options.title);
    setPadding(
        QMarginsF(kCleanChatPadding, kCleanChatPadding, kCleanChatPadding, kCleanChatPadding));
}

QString CleanChatListItem::titleText() const
{
    return m_title->text();
}

QString CleanChatListItem::timeText() const
{
    return m_time->text();
}
