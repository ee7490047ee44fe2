#include "pages/activity/widgets/social_post_list.h"

#include "pages/profile/widgets/post_insights_sheet.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/styled_text_label.h"
#include "utils/format_utils.h"
#include "utils/json_read.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace SocialPostListParts {

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

qint64 countOf(const JsonObject& post, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const auto* value = post.find(key); value && value->is_number()) {
            return value->is_number_integer() ? value->get<qint64>()
                                              : static_cast<qint64>(value->get<double>());
        }
    }
    return 0;
}

std::optional<QString> textOf(const JsonObject& post, const char* key)
{
    if (const auto* value = post.find(key); value && value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    return std::nullopt;
}

std::optional<JsonObject> metricsOf(const JsonObject& post)
{
    for (const char* key : {"metrics", "publicMetrics", "public_metrics", "statistics"}) {
        if (const auto* value = post.find(key); value && value->is_object()) {
            return JsonObject(*value);
        }
    }
    return std::nullopt;
}

QWidget* placeholderRow()
{
    auto* bar = new ElegantCard(new QWidget);
    bar->setObjectName(QStringLiteral("postPlaceholder"));
    bar->setMinimumHeight(64);
    return bar;
}

} // namespace SocialPostListParts

SocialPostList::SocialPostList(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    using namespace SocialPostListParts;
    setObjectName(QStringLiteral("SocialPostList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (m_options.loading) {
        for (int i = 0; i < 3; ++i) {
            column->addWidget(placeholderRow());
        }
        return;
    }
    if (m_options.error) {
        auto* text = new StyledTextLabel(*m_options.error, TextStyles::cardText, secondary);
        text->setObjectName(QStringLiteral("postsError"));
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        auto* retry = new CleanButton(QStringLiteral("Retry"), CleanButtonVariant::outline,
                                      m_options.onRefresh);
        retry->setObjectName(QStringLiteral("postsRetry"));
        column->addWidget(retry, 0, Qt::AlignHCenter);
        return;
    }
    if (m_options.posts.isEmpty()) {
        auto* none =
            new StyledTextLabel(QStringLiteral("No posts yet"), TextStyles::cardText, secondary);
        none->setObjectName(QStringLiteral("postsEmpty"));
        none->setAlignment(Qt::AlignHCenter);
        column->addWidget(none);
        return;
    }
    column->addWidget(new ElegantSectionLabel(QStringLiteral("Recent Posts")));
    QPointer<SocialPostList> self(this);
    for (int i = 0; i < m_options.posts.size(); ++i) {
        const JsonObject& post = m_options.posts.at(i);
        auto* body = new QWidget;
        auto* rows = new QVBoxLayout(body);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(6);
        const QString text = postText(post);
        rows->addWidget(new ClampedTextLabel(text.isEmpty() ? QStringLiteral("(no text)") : text,
                                             TextStyles::cardText, {}, 3));
        rows->addWidget(new StyledTextLabel(
            FormatUtils::formatCount(countOf(post, {"likeCount", "likes", "like_count"})) +
                QStringLiteral(" likes  \u00B7  ") +
                FormatUtils::formatCount(
                    countOf(post, {"commentCount", "comments", "comments_count"})) +
                QStringLiteral(" comments"),
            TextStyles::note, secondary));
        auto* card = new ElegantCard(body);
        card->setObjectName(QStringLiteral("postRow"));
        card->setAccessibleName(text.left(80));
        card->setOnTap([self, i] {
            if (self) {
                self->openInsights(i);
            }
        });
        column->addWidget(card);
    }
}

QString SocialPostList::postText(const JsonObject& post)
{
    for (const char* key : {"text", "message", "caption"}) {
        if (std::optional<QString> text = SocialPostListParts::textOf(post, key)) {
            return *text;
        }
    }
    return {};
}

void SocialPostList::openInsights(int index)
{
    using namespace SocialPostListParts;
    if (index < 0 || index >= m_options.posts.size()) {
        return;
    }
    const JsonObject& post = m_options.posts.at(index);
    PostInsightsSheet::Args args;
    args.platform = m_options.platform;
    args.accountId = m_options.accountId;
    args.postId = textOf(post, "id").value_or(QString());
    args.postText = postText(post);
    args.contentType = textOf(post, "type");
    args.localMetrics = metricsOf(post);
    args.likeCount = countOf(post, {"likeCount", "likes", "like_count"});
    args.commentCount = countOf(post, {"commentCount", "comments", "comments_count"});
    args.shareCount = countOf(post, {"shareCount", "shares", "share_count"});
    PostInsightsSheet::show(this, std::move(args));
}
