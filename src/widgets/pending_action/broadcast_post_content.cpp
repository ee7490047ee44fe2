#include "widgets/pending_action/pending_action_contents.h"

#include "models/pending_action_record.h"
#include "theme/app_theme.h"
#include "theme/data_colours.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "widgets/remote_image_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace PendingActionContents {

using namespace PendingActionParts;
namespace Record = PendingActionRecord;

namespace {

constexpr double kTileForBroadcast = 100;

QWidget* placeholderTileForBroadcast(const AppIcon& icon)
{
    auto* tile =
        new TintBox([](const QWidget* w) { return AppTheme::bgSecondary(w); }, {}, 8, QMarginsF());
    tile->setFixedSize(int(kTileForBroadcast), int(kTileForBroadcast));
    tile->body()->addWidget(new LineIconView(icon, 32, secondaryText()), 0, Qt::AlignCenter);
    return tile;
}

QWidget* imageTileForBroadcast(const Json& item, bool video)
{
    const QString url =
        video ? Record::text(item, "thumbnailUrl")
              : Record::firstPresent(item, {"thumbnailUrl", "url"}).value_or(QString());
    QWidget* tile = nullptr;
    if (url.isEmpty()) {
        tile = placeholderTileForBroadcast(video ? AppIcons::play : AppIcons::image);
    } else {
        auto* holder = new QWidget;
        holder->setFixedSize(int(kTileForBroadcast), int(kTileForBroadcast));
        auto* grid = new QGridLayout(holder);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(new RemoteImageView(url, 8, true, false), 0, 0);
        if (video) {
            auto* badge = new TintBox(
                [](const QWidget* w) {
                    return AppTheme::withOpacity(AppTheme::tokens(w).mediaShade, 0.54);
                },
                {}, 18, QMarginsF(8, 8, 8, 8));
            badge->body()->addWidget(
                new LineIconView(AppIcons::play, 20, tokenColor(&KeldTokens::onMedia)));
            grid->addWidget(badge, 0, 0, Qt::AlignCenter);
        }
        tile = holder;
    }
    tile->setAccessibleName(Record::text(item, "filename").isEmpty()
                                ? (video ? QStringLiteral("Video") : QStringLiteral("Image"))
                                : Record::text(item, "filename"));
    return tile;
}

QWidget* tileStripForBroadcast(const QList<Json>& items, bool video)
{
    auto* strip = new QWidget;
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) {
            layout->addWidget(new ScaledGap(0, 8));
        }
        layout->addWidget(imageTileForBroadcast(items.at(i), video));
    }
    layout->addStretch(1);
    return strip;
}

QWidget* channelChipForBroadcast(const Json& record)
{
    const QString platform = Record::text(record, "platform");
    const QRgb color = DataColours::pendingActionChannel(platform);
    auto* pill = new TintBox([color](const QWidget*) { return AppTheme::withOpacity(color, 0.10); },
                             {}, 16, QMarginsF(12, 6, 12, 6));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(platformGlyph(platform, fixedColor(color), 16), 0, Qt::AlignVCenter);
    layout->addWidget(new ScaledGap(0, 6));
    const QString name = Record::platformName(record);
    auto* label = text(name, TextStyles::rowTitle, fixedColor(color), false);
    label->setObjectName(QStringLiteral("pendingActionChannelName"));
    layout->addWidget(label, 0, Qt::AlignVCenter);
    pill->body()->addWidget(row);
    pill->setAccessibleName(name);
    return leftAligned(pill);
}

CleanButton* downloadButtonForBroadcast(const PendingActionContentInputs& inputs,
                                        const QString& noun, const AppIcon& icon,
                                        const QList<Json>& items, const QString& label)
{
    const QString caption = QStringLiteral("Download ") + noun + QStringLiteral(" (") +
                            QString::number(items.size()) + QLatin1Char(')');
    auto download = inputs.download;
    auto* button = new CleanButton(
        caption, CleanButtonVariant::outline,
        download ? std::function<void()>([download, items, label] { download(items, label); })
                 : std::function<void()>());
    button->setAppIcon(icon);
    button->setLoading(inputs.isDownloading);
    button->setAccessibleName(caption);
    return button;
}

} // namespace

QWidget* platformGlyph(const QString& platform, ColorSource color, double size)
{
    if (const std::optional<QString> asset = providerIconAsset(platform.toLower())) {
        return new AssetIconView(*asset, size, std::move(color));
    }
    return new LineIconView(AppIcons::globe, size, std::move(color));
}

QWidget* manualSendActions(const PendingActionContentInputs& inputs, const QString& instruction,
                           const QString& copyText, const QList<QWidget*>& extras,
                           std::function<void()> decline, std::function<void()> markPosted,
                           bool showOpenPlatform)
{
    auto* block = column();
    block->setObjectName(QStringLiteral("pendingActionManualBlock"));
    QVBoxLayout* layout = columnLayout(block);
    if (!copyText.isEmpty()) {
        auto copy = inputs.copyText;
        auto* button =
            new CleanButton(QStringLiteral("Copy Text"), CleanButtonVariant::outline,
                            copy ? std::function<void()>([copy, copyText] { copy(copyText); })
                                 : std::function<void()>());
        button->setAppIcon(AppIcons::copy);
        button->setAccessibleName(QStringLiteral("Copy Text"));
        layout->addWidget(button);
    }
    for (QWidget* extra : extras) {
        addGap(layout, 12);
        layout->addWidget(extra);
    }
    if (showOpenPlatform) {
        addGap(layout, 16);
        layout->addWidget(new ElegantDivider);
        addGap(layout, 16);
        const QString label = QStringLiteral("Open ") + Record::platformName(inputs.record);
        auto* open =
            new CleanButton(label, CleanButtonVariant::secondary,
                            inputs.openPlatform ? inputs.openPlatform : std::function<void()>());
        open->setAppIcon(AppIcons::externalLink);
        open->setAccessibleName(label);
        layout->addWidget(open);
    }
    addGap(layout, 16);
    auto* hint = text(instruction, TextStyles::bodySmall, secondaryText());
    hint->setObjectName(QStringLiteral("pendingActionManualInstruction"));
    layout->addWidget(hint);
    addGap(layout, 12);
    layout->addWidget(endAligned(
        {outlineButton(QStringLiteral("Decline"), std::move(decline), inputs.isProcessing),
         primaryButton(QStringLiteral("Mark as posted"), QStringLiteral("Saving..."),
                       std::move(markPosted), inputs.isProcessing)}));
    return block;
}

QWidget* broadcastPost(const PendingActionContentInputs& inputs)
{
    const Json& record = inputs.record;
    auto* content = column();
    QVBoxLayout* layout = columnLayout(content);

    auto* header = card();
    QVBoxLayout* head = cardBody(header);
    head->addWidget(channelChipForBroadcast(record));
    addGap(head, 12);
    auto* title = text(Record::broadcastTitle(record), TextStyles::headlineMedium);
    title->setObjectName(QStringLiteral("pendingActionHeaderTitle"));
    head->addWidget(title);
    const QString detail = Record::broadcastDetailLine(record);
    addGap(head, 8);
    auto* detailLabel = text(detail, TextStyles::bodySmall, secondaryText());
    detailLabel->setObjectName(QStringLiteral("pendingActionDetailLine"));
    head->addWidget(detailLabel);
    if (QWidget* hint = broadcastReasonHint(Record::text(record, "reason"), inputs.push)) {
        head->addWidget(hint);
    }
    const QString expires = Record::text(record, "expiresAt");
    if (!expires.isEmpty()) {
        addGap(head, 8);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        rowLayout->addWidget(new LineIconView(AppIcons::clock, 14, secondaryText()));
        rowLayout->addWidget(new ScaledGap(0, 4));
        rowLayout->addWidget(
            text(QStringLiteral("Expires: ") + expires, TextStyles::bodySmall, secondaryText()), 1);
        head->addWidget(row);
    }
    layout->addWidget(header);

    const QString postText = Record::contentText(record);
    const QList<Json> images = Record::imageItems(record);
    const QList<Json> videos = Record::videoItems(record);
    const QList<Json> documents = Record::documentItems(record);
    if (!postText.isEmpty() || !images.isEmpty() || !videos.isEmpty() || !documents.isEmpty()) {
        addGap(layout, 16);
        auto* preview = card();
        preview->setObjectName(QStringLiteral("pendingActionPreview"));
        QVBoxLayout* body = cardBody(preview);
        body->addWidget(new ElegantSectionLabel(QStringLiteral("Content Preview")));
        addGap(body, 12);
        if (!postText.isEmpty()) {
            body->addWidget(quotedBox(postText, TextStyles::bodyMedium));
            addGap(body, 12);
        }
        if (!images.isEmpty()) {
            body->addWidget(
                text(QStringLiteral("Images (") + QString::number(images.size()) + QLatin1Char(')'),
                     TextStyles::rowTitle));
            addGap(body, 8);
            body->addWidget(tileStripForBroadcast(images, false));
            addGap(body, 12);
        }
        if (!videos.isEmpty()) {
            body->addWidget(
                text(QStringLiteral("Videos (") + QString::number(videos.size()) + QLatin1Char(')'),
                     TextStyles::rowTitle));
            addGap(body, 8);
            body->addWidget(tileStripForBroadcast(videos, true));
            addGap(body, 12);
        }
        if (!documents.isEmpty()) {
            body->addWidget(text(QStringLiteral("Documents (") + QString::number(documents.size()) +
                                     QLatin1Char(')'),
                                 TextStyles::rowTitle));
            addGap(body, 8);
            for (qsizetype i = 0; i < documents.size(); ++i) {
                QString name = Record::text(documents.at(i), "filename");
                if (name.isEmpty()) {
                    name = QStringLiteral("Document ") + QString::number(i + 1);
                }
                auto* row = new QWidget;
                auto* rowLayout = new QHBoxLayout(row);
                rowLayout->setContentsMargins(0, 0, 0, 0);
                rowLayout->setSpacing(0);
                rowLayout->addWidget(new LineIconView(AppIcons::file, 20, secondaryText()));
                rowLayout->addWidget(new ScaledGap(0, 8));
                rowLayout->addWidget(text(name, TextStyles::bodyMedium, primaryText(), false), 1);
                body->addWidget(row);
                addGap(body, 8);
            }
        }
        layout->addWidget(preview);
    }
    addGap(layout, 16);

    const QString status = Record::status(record);
    if (Record::isProcessedStatus(status)) {
        layout->addWidget(alreadyProcessedCard(status, ProcessedSurface::broadcastCard));
        return content;
    }
    auto* actions = card();
    actions->setObjectName(QStringLiteral("pendingActionActionCard"));
    QVBoxLayout* body = cardBody(actions);
    if (Record::supportsApiPosting(record)) {
        body->addWidget(endAligned(
            {outlineButton(QStringLiteral("Decline"), inputs.declineBroadcast, inputs.isProcessing),
             primaryButton(QStringLiteral("Post Now"), QStringLiteral("Posting..."), inputs.postNow,
                           inputs.isProcessing)}));
    } else {
        QList<QWidget*> downloads;
        if (!images.isEmpty()) {
            downloads.append(downloadButtonForBroadcast(inputs, QStringLiteral("Images"),
                                                        AppIcons::image, images,
                                                        QStringLiteral("images")));
        }
        if (!videos.isEmpty()) {
            downloads.append(downloadButtonForBroadcast(inputs, QStringLiteral("Videos"),
                                                        AppIcons::play, videos,
                                                        QStringLiteral("videos")));
        }
        if (!documents.isEmpty()) {
            downloads.append(downloadButtonForBroadcast(inputs, QStringLiteral("Documents"),
                                                        AppIcons::file, documents,
                                                        QStringLiteral("documents")));
        }
        body->addWidget(manualSendActions(inputs, Record::manualPostInstruction(record), postText,
                                          downloads, inputs.declineBroadcast,
                                          inputs.markBroadcastPosted, true));
    }
    layout->addWidget(actions);
    return content;
}

} // namespace PendingActionContents
