#include "widgets/proposals/broadcast_single_item_preview_block.h"

#include "theme/app_theme.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/proposals/broadcast_media_chip.h"
#include "widgets/proposals/proposal_card_support.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double kSingleItemPlatformIcon = 16;

} // namespace

QString BroadcastSingleItemPreviewBlock::platformLabel(const QString& platform)
{
    const QString name = platform.toLower();
    if (name == u"twitter" || name == u"x") {
        return QStringLiteral("X (Twitter)");
    }
    static const QList<std::pair<QString, QString>> kNames = {
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")},
        {QStringLiteral("email"), QStringLiteral("Email")},
        {QStringLiteral("voice"), QStringLiteral("Voice call")},
    };
    for (const auto& [key, label] : kNames) {
        if (name == key) {
            return label;
        }
    }
    if (platform.isEmpty()) {
        return QStringLiteral("This channel");
    }
    return platform.left(1).toUpper() + platform.mid(1);
}

BroadcastSingleItemPreviewBlock::BroadcastSingleItemPreviewBlock(
    const BroadcastSingleItemPreview& preview, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("broadcastSingleItemPreview"));
    const QString target = preview.targetLabel().value_or(QString());
    m_channelLine = platformLabel(preview.platform()) +
                    (target.isEmpty() ? QString() : QStringLiteral(" \u00B7 To ") + target);

    // The padding is made of gaps so that it follows the zoom.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new ScaledGap(kPadding));
    auto* inset = new QHBoxLayout;
    inset->setContentsMargins(0, 0, 0, 0);
    inset->setSpacing(0);
    inset->addWidget(new ScaledGap(0, kPadding));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    inset->addLayout(column, 1);
    inset->addWidget(new ScaledGap(0, kPadding));
    outer->addLayout(inset);
    outer->addWidget(new ScaledGap(kPadding));

    auto* channel = new QHBoxLayout;
    channel->setContentsMargins(0, 0, 0, 0);
    channel->setSpacing(0);
    if (const auto asset = providerIconAsset(preview.platform())) {
        channel->addWidget(
            new AssetIconView(*asset, kSingleItemPlatformIcon,
                              [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
            0, Qt::AlignVCenter);
        channel->addWidget(new ScaledGap(0, 8));
    }
    auto* line = new StyledTextLabel(m_channelLine, TextStyles::labelStrong,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    line->setObjectName(QStringLiteral("broadcastChannelLine"));
    line->setWordWrap(false);
    channel->addWidget(line, 1);
    column->addLayout(channel);

    if (!preview.text().isEmpty()) {
        column->addWidget(new ScaledGap(8));
        auto* text = new ClampedTextLabel(
            preview.text(), TextStyles::bodyMedium.withHeight(1.5),
            [](const QWidget* w) { return AppTheme::txtPrimary(w); }, kMaxTextLines);
        text->setObjectName(QStringLiteral("broadcastPostText"));
        text->setAccessibleName(preview.text());
        column->addWidget(text);
    }

    if (!preview.media().isEmpty()) {
        column->addWidget(new ScaledGap(12));
        auto* strip = new QWidget;
        strip->setObjectName(QStringLiteral("broadcastMediaStrip"));
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        bool first = true;
        for (const BroadcastSingleItemMedia& media : preview.media()) {
            if (!first) {
                row->addWidget(new ScaledGap(0, 8));
            }
            first = false;
            row->addWidget(new BroadcastMediaChip(media));
        }
        row->addStretch(1);
        column->addWidget(strip);
    }
    setAccessibleName(m_channelLine);
}

void BroadcastSingleItemPreviewBlock::paintEvent(QPaintEvent*)
{
    ProposalCardSupport::paintSecondaryFill(this, kRadius);
}
