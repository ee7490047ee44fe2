#include "widgets/chat/link_cards/image_link_card.h"

#include "services/artifacts/document_format_detector.h"
#include "utils/async_errors.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/link_card_actions.h"
#include "widgets/chat/link_cards/link_thumbnail.h"
#include "models/media_asset.h"

ImageLinkCard::ImageLinkCard(QString url, std::optional<QString> label, QWidget* parent)
    : LinkCardRow(parent)
    , m_url(std::move(url))
    , m_label(std::move(label))
{
    setObjectName(QStringLiteral("imageLinkCard"));
    m_thumbnail = new LinkThumbnail(m_url);
    setLeadingWidget(m_thumbnail);
    setTitle(m_label && !m_label->trimmed().isEmpty() ? *m_label : fallbackName(m_url));
    setSubtitle(QStringLiteral("Image"));
    setTrailingIcon(AppIcons::chevronRight);
    setOnTap([this] { openViewer(); });
}

QString ImageLinkCard::fallbackName(const QString& url)
{
    const QString segment = LinkCardActions::lastPathSegment(url);
    return segment.isEmpty() ? QStringLiteral("Image") : segment;
}

void ImageLinkCard::openViewer()
{
    const auto& environment = ChatLinkEnvironment::current();
    if (environment.isExpanded && environment.isExpanded(this)) {
        // Started, not awaited; no fallback to the browser.
        AsyncErrors::detach(LinkCardActions::openInPanel(m_url, m_label,
                                                         DocumentFormatDetector::fromUrl(m_url),
                                                         QStringLiteral("[ImageLinkCard]"), false));
        return;
    }
    if (environment.showMedia) {
        environment.showMedia(this, {MediaAsset{MediaAssetType::image, m_url}}, 0);
    }
}
