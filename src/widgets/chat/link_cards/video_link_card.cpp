#include "widgets/chat/link_cards/video_link_card.h"

#include "services/artifacts/document_format_detector.h"
#include "utils/async_errors.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/link_card_actions.h"

VideoLinkCard::VideoLinkCard(QString url, std::optional<QString> label, QWidget* parent)
    : LinkCardRow(parent)
    , m_url(std::move(url))
    , m_label(std::move(label))
{
    setObjectName(QStringLiteral("videoLinkCard"));
    setLeadingIcon(AppIcons::playCircle);
    setTitle(m_label && !m_label->trimmed().isEmpty() ? *m_label : fallbackName(m_url));
    setSubtitle(QStringLiteral("Video"));
    setOnTap([this] { handleTap(); });
}

QString VideoLinkCard::fallbackName(const QString& url)
{
    const QString segment = LinkCardActions::lastPathSegment(url);
    return segment.isEmpty() ? QStringLiteral("Video") : segment;
}

void VideoLinkCard::showEvent(QShowEvent* event)
{
    const auto& environment = ChatLinkEnvironment::current();
    const bool expanded = environment.isExpanded && environment.isExpanded(this);
    setTrailingIcon(expanded ? AppIcons::chevronRight : AppIcons::externalLink);
    LinkCardRow::showEvent(event);
}

void VideoLinkCard::handleTap()
{
    const auto& environment = ChatLinkEnvironment::current();
    if (!(environment.isExpanded && environment.isExpanded(this))) {
        LinkCardActions::launch(m_url, QStringLiteral("[VideoLinkCard]"));
        return;
    }
    AsyncErrors::detach(LinkCardActions::openInPanel(m_url, m_label,
                                                     DocumentFormatDetector::fromUrl(m_url),
                                                     QStringLiteral("[VideoLinkCard]"), true));
}
