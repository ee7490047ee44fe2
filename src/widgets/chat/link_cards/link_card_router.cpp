#include "widgets/chat/link_cards/link_card_router.h"

#include "utils/link_classifier.h"
#include "widgets/chat/link_cards/entity_link_card.h"
#include "widgets/chat/link_cards/file_link_card.h"
#include "widgets/chat/link_cards/image_link_card.h"
#include "widgets/chat/link_cards/plain_hyperlink.h"
#include "widgets/chat/link_cards/video_link_card.h"

#include <QVBoxLayout>

QWidget* LinkCardRouter::buildLinkCard(const QString& url, const QString& label, QWidget* parent)
{
    const LinkClassification link = classifyLink(url);
    const std::optional<QString> shownLabel =
        label.trimmed().isEmpty() ? link.fileName : std::optional<QString>(label);
    QWidget* card = nullptr;
    switch (link.kind) {
    case LinkKind::image:
        card = new ImageLinkCard(url, shownLabel);
        break;
    case LinkKind::video:
        card = new VideoLinkCard(url, shownLabel);
        break;
    case LinkKind::pdf:
    case LinkKind::doc:
    case LinkKind::spreadsheet:
        card = new FileLinkCard(link.kind, url, shownLabel, link.extension);
        break;
    default:
        if (isEntityKind(link.kind) && link.entityId && !link.entityId->isEmpty()) {
            card = new EntityLinkCard(link.kind, *link.entityId, url, label);
        } else {
            card = new PlainHyperlink(url, label);
        }
        break;
    }
    if (qobject_cast<PlainHyperlink*>(card)) {
        card->setParent(parent);
        return card;
    }
    auto* spaced = new QWidget(parent);
    spaced->setObjectName(QStringLiteral("linkCardSpacing"));
    auto* layout = new QVBoxLayout(spaced);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(card);
    return spaced;
}
