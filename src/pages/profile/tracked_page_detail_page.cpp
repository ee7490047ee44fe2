#include "pages/profile/tracked_page_detail_page.h"

#include "pages/profile/cards/social_profile_card.h"
#include "pages/profile/widgets/post_insights_sheet.h"
#include "theme/ui/shell/screen_frame.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/social/social_post_list_view.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace TrackedPageDetailParts {

QString textOf(const JsonObject& page, const char* key)
{
    if (const auto* value = page.find(key)) {
        return JsonRead::boundedTextForm(*value).value_or(QString());
    }
    return {};
}

QString firstOf(const JsonObject& page, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (page.find(key)) {
            return textOf(page, key);
        }
    }
    return {};
}

} // namespace TrackedPageDetailParts

TrackedPageDetailPage::TrackedPageDetailPage(QString platform, JsonObject page,
                                             ScreenContextRegistrar::Lookup lookup, QString path,
                                             QWidget* parent)
    : QWidget(parent)
    , m_platform(std::move(platform))
    , m_page(std::move(page))
    , m_posts(new TrackedPagePostsController(m_platform, m_page, this))
{
    setObjectName(QStringLiteral("TrackedPageDetailPage"));
    SingleEntityScreenContext::SerializeEntity entity = [this]() -> std::optional<JsonObject> {
        return serialize(m_platform, m_page);
    };
    m_screenContext = std::make_unique<SingleEntityScreenContext>(
        this, std::move(lookup), path, QString::fromLatin1(kSourceId), std::move(entity),
        QStringLiteral("This tracked page"));

    QPointer<TrackedPageDetailPage> self(this);
    SocialPostListView::Environment list;
    list.header = [self]() -> QWidget* {
        if (!self) {
            return nullptr;
        }
        SocialProfileCard::Options header;
        header.profile = self->m_page;
        header.platform = self->m_platform == QLatin1String("facebook")
                              ? TrackedItemText::SocialPlatform::facebook
                              : TrackedItemText::SocialPlatform::instagram;
        header.asHeader = true;
        return new SocialProfileCard(std::move(header));
    };
    list.onRetry = [self] {
        if (self) {
            AsyncErrors::detach(self->refresh());
        }
    };
    list.onRefresh = [self]() -> QCoro::Task<void> {
        if (!self) {
            co_return;
        }
        auto refreshing = self->refresh();
        co_await std::move(refreshing);
    };
    // Not one of the user's accounts: the insights of a post that carries its own metrics.
    list.openInsights = [self](const SocialRules::NormalizedPost& post) {
        if (!self) {
            return;
        }
        PostInsightsSheet::Args args;
        args.platform = self->m_platform;
        args.postId = post.id;
        args.postText = post.text.value_or(QString());
        args.contentType = post.type;
        args.localMetrics = post.metrics;
        args.likeCount = post.likeCount;
        args.commentCount = post.commentCount;
        args.shareCount = post.shareCount;
        PostInsightsSheet::show(self, std::move(args));
    };
    m_postList = new SocialPostListView(std::move(list));
    m_postList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The posts list shows its own loading, error and empty states and pulls to refresh.
    SocialPostListView* posts = m_postList;
    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = titleFor(m_platform, m_page),
                                    .showBack = true,
                                    .maxContentWidth = AppScaffold::kNoWidthLimit,
                                    .states = {.content = [posts] { return posts; }}});
    frame->states()->showContent();
    showPosts();
    connect(m_posts, &TrackedPagePostsController::changed, this, &TrackedPageDetailPage::showPosts);
    AsyncErrors::detach(loadPosts());
}

TrackedPageDetailPage::~TrackedPageDetailPage() = default;

QString TrackedPageDetailPage::titleFor(const QString& platform, const JsonObject& page)
{
    const QString title = TrackedPageDetailParts::firstOf(page, {"name", "username"});
    if (!title.isEmpty()) {
        return title;
    }
    return platform == QLatin1String("facebook") ? QStringLiteral("Facebook Page")
                                                 : QStringLiteral("Instagram Account");
}

JsonObject TrackedPageDetailPage::serialize(const QString& platform, const JsonObject& page)
{
    nlohmann::ordered_json json;
    json["id"] = TrackedPageDetailParts::firstOf(page, {"id", "username", "url"}).toStdString();
    json["platform"] = platform.toStdString();
    for (const char* key : {"name", "username", "handle", "url", "followerCount"}) {
        if (const auto* value = page.find(key)) {
            json[key] = *value;
        }
    }
    return JsonObject(std::move(json));
}

QCoro::Task<void> TrackedPageDetailPage::loadPosts()
{
    co_await m_posts->load();
}

QCoro::Task<void> TrackedPageDetailPage::refresh()
{
    co_await m_posts->load();
}

void TrackedPageDetailPage::showPosts()
{
    SocialPostListView::Posts posts;
    for (const JsonObject& post : m_posts->posts()) {
        posts.posts.append(post);
    }
    posts.revision = ++m_postsRevision;
    posts.loading = m_posts->isLoading();
    posts.error = m_posts->error();
    m_postList->setPosts(std::move(posts));
}
