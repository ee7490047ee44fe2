#include "widgets/chat/link_cards/file_link_card.h"

#include "services/artifacts/document_format_detector.h"
#include "utils/async_errors.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/link_card_actions.h"

#include <QUrl>

FileLinkCard::FileLinkCard(LinkKind kind, QString url, std::optional<QString> label,
                           std::optional<QString> extension, QWidget* parent)
    : LinkCardRow(parent)
    , m_kind(kind)
    , m_url(std::move(url))
{
    setObjectName(QStringLiteral("fileLinkCard"));
    m_title = label && !label->trimmed().isEmpty() ? *label : fallbackName(m_url);
    setLeadingIcon(iconFor(kind));
    setTitle(m_title);
    setSubtitle(subtitleFor(kind, m_url, extension));
    refreshTrailing();
    setOnTap([this] { handleTap(); });
}

AppIcon FileLinkCard::iconFor(LinkKind kind)
{
    switch (kind) {
    case LinkKind::spreadsheet:
        return AppIcons::barChart3;
    case LinkKind::pdf:
    case LinkKind::doc:
        return AppIcons::fileText;
    default:
        return AppIcons::square;
    }
}

QString FileLinkCard::fallbackName(const QString& url)
{
    const QString segment = LinkCardActions::lastPathSegment(url);
    if (segment.isEmpty()) {
        return QStringLiteral("File");
    }
    if (segment.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("PDF document");
    }
    return segment;
}

QString FileLinkCard::typeLabel(LinkKind kind, const std::optional<QString>& extension)
{
    if (extension && !extension->isEmpty()) {
        return extension->toUpper();
    }
    switch (kind) {
    case LinkKind::pdf:
        return QStringLiteral("PDF");
    case LinkKind::doc:
        return QStringLiteral("Document");
    case LinkKind::spreadsheet:
        return QStringLiteral("Spreadsheet");
    default:
        return QStringLiteral("File");
    }
}

QString FileLinkCard::subtitleFor(LinkKind kind, const QString& url,
                                  const std::optional<QString>& extension)
{
    if (kind == LinkKind::pdf && isSignedExpiringUrl(url)) {
        return QStringLiteral("PDF · Temporary link. Open to view or download.");
    }
    return typeLabel(kind, extension);
}

bool FileLinkCard::artifactPanelWouldOpen() const
{
    const auto& environment = ChatLinkEnvironment::current();
    return environment.isExpanded && environment.isExpanded(this) &&
           DocumentFormatDetector::fromUrl(m_url).has_value();
}

void FileLinkCard::refreshTrailing()
{
    setTrailingIcon(artifactPanelWouldOpen() ? AppIcons::chevronRight : AppIcons::externalLink);
}

void FileLinkCard::showEvent(QShowEvent* event)
{
    refreshTrailing();
    LinkCardRow::showEvent(event);
}

void FileLinkCard::handleTap()
{
    if (!artifactPanelWouldOpen()) {
        LinkCardActions::launch(m_url, QStringLiteral("[FileLinkCard]"));
        return;
    }
    AsyncErrors::detach(LinkCardActions::openInPanel(m_url, m_title,
                                                     DocumentFormatDetector::fromUrl(m_url),
                                                     QStringLiteral("[FileLinkCard]"), true));
}
