#include "pages/profile/tracked_page_detail_page.h"

#include "pages/activity/widgets/social_post_list.h"
#include "pages/profile/cards/social_profile_card.h"
#include "theme/ui/shell/app_scaffold.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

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

    m_column = new QWidget;
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(0);
    SocialProfileCard::Options header;
    header.profile = m_page;
    header.platform = m_platform == QLatin1String("facebook")
                          ? TrackedItemText::SocialPlatform::facebook
                          : TrackedItemText::SocialPlatform::instagram;
    header.asHeader = true;
    column->addWidget(new SocialProfileCard(std::move(header)));
    column->addSpacing(24);
    m_postsSlot = new QWidget;
    auto* slotLayout = new QVBoxLayout(m_postsSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_postsSlot);
    column->addSpacing(24);
    column->addStretch(1);

    AppScaffold::Params params;
    params.title = titleFor(m_platform, m_page);
    params.body = m_column;
    params.showBack = true;
    params.scrollable = true;
    params.maxContentWidth = AppScaffold::kNoWidthLimit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(params)));
    rebuildPosts();
    connect(m_posts, &TrackedPagePostsController::changed, this,
            &TrackedPageDetailPage::rebuildPosts);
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

double TrackedPageDetailPage::sideMargin(double width)
{
    return std::max(24.0, (width - 800.0) / 2.0);
}

void TrackedPageDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyMargins();
}

void TrackedPageDetailPage::applyMargins()
{
    const int side = int(sideMargin(width()));
    m_column->layout()->setContentsMargins(side, 20, side, 20);
}

QCoro::Task<void> TrackedPageDetailPage::loadPosts()
{
    co_await m_posts->load();
}

QCoro::Task<void> TrackedPageDetailPage::refresh()
{
    co_await m_posts->load();
}

void TrackedPageDetailPage::rebuildPosts()
{
    if (m_postList) {
        m_postList->hide();
        m_postList->deleteLater();
    }
    QPointer<TrackedPageDetailPage> self(this);
    SocialPostList::Options options;
    options.platform = m_platform;
    options.posts = m_posts->posts();
    options.loading = m_posts->isLoading();
    options.error = m_posts->error();
    options.onRefresh = [self] {
        if (self) {
            AsyncErrors::detach(self->refresh());
        }
    };
    m_postList = new SocialPostList(std::move(options));
    m_postsSlot->layout()->addWidget(m_postList);
}
