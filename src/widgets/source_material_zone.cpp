#include "widgets/source_material_zone.h"

#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "utils/external_link_policy.h"
#include "widgets/news_headline_widget.h"
#include "widgets/tweet_quote_widget.h"
#include "widgets/youtube_source_widget.h"

#include <QVBoxLayout>

namespace {

bool hasText(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

} // namespace

SourceMaterialZone::Block SourceMaterialZone::blockFor(const Inputs& inputs)
{
    if (inputs.platform == QLatin1String("tweet") && hasText(inputs.postText)) {
        return Block::tweet;
    }
    if (inputs.platform == QLatin1String("news") && hasText(inputs.headline)) {
        return Block::news;
    }
    if (inputs.platform == QLatin1String("youtube") && hasText(inputs.videoTitle)) {
        return Block::youtube;
    }
    return hasText(inputs.fallbackLine) ? Block::fallback : Block::none;
}

SourceMaterialZone::SourceMaterialZone(Inputs inputs, std::function<void(const QString&)> onOpen,
                                       QWidget* parent)
    : QWidget(parent)
    , m_block(blockFor(inputs))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto open = [onOpen](const QString& url) {
        if (onOpen && ExternalLinkPolicy::checkAndLog(url, QStringLiteral("ContentMessageCard"))) {
            onOpen(url);
        }
    };
    switch (m_block) {
    case Block::tweet:
        m_widget = new TweetQuoteWidget(*inputs.postText, inputs.authorHandle, inputs.mediaItems,
                                        inputs.replyContext);
        break;
    case Block::news:
        m_widget = new NewsHeadlineWidget(*inputs.headline, inputs.sourceUrl, open);
        break;
    case Block::youtube:
        m_widget = new YouTubeSourceWidget(*inputs.videoTitle, inputs.thumbnailUrl,
                                           inputs.sourceUrl, open);
        break;
    case Block::fallback:
        m_widget = new StyledTextLabel(
            *inputs.fallbackLine, AppTheme::labelMedium.withSize(15).withWeight(500),
            [](const QWidget* w) { return AppTheme::warmTextBodyClr(w); });
        break;
    case Block::none:
        setFixedHeight(0);
        return;
    }
    column->addWidget(m_widget);
}
