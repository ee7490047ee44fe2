#include "pages/social/account_detail_page.h"

#include "models/media_asset.h"
#include "pages/profile/widgets/post_insights_sheet.h"
#include "state/social/social_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/responsive_utils.h"
#include "widgets/media_controls/media_viewer.h"
#include "widgets/remote_image_view.h"
#include "widgets/social/social_parts.h"
#include "widgets/social/social_post_list_view.h"
#include "widgets/social/video_player_dialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QWidget* accountProfileHeader(const SocialRules::ProfileView& profile)
{
    auto* card = new SocialCardSurface(16);
    card->setObjectName(u"ProfileHeader"_s);
    card->setAccessibleName(profile.name);
    auto* column = new QVBoxLayout(card);
    card->setPadding(QMarginsF(16, 16, 16, 16));
    column->setSpacing(14);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    if (profile.pictureUrl && !profile.pictureUrl->isEmpty()) {
        auto* picture = new RemoteImageView(*profile.pictureUrl, 28, true, false);
        picture->setFixedSize(56, 56);
        top->addWidget(picture, 0, Qt::AlignTop);
    } else {
        top->addWidget(
            new SocialLetterAvatar(SocialRules::initialOf(profile.name), 56,
                                   AppTheme::withAlpha(AppTheme::tokens(card).accent.rgba(), 0x26),
                                   AppTheme::tokens(card).accent),
            0, Qt::AlignTop);
    }
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    names->addWidget(SocialParts::text(profile.name, TextStyles::nameTitle.withWeight(700),
                                       AppTheme::txtPrimary, true));
    if (profile.bio && !profile.bio->isEmpty()) {
        auto* bio = SocialParts::text(*profile.bio, TextStyles::cardText, AppTheme::txtSecondary);
        bio->setMaxLines(2);
        names->addWidget(bio);
    }
    names->addStretch(1);
    top->addLayout(names, 1);
    column->addLayout(top);
    if (!profile.stats.isEmpty()) {
        auto* stats = new QHBoxLayout;
        for (const SocialRules::ProfileStat& stat : profile.stats) {
            auto* cell = new QVBoxLayout;
            cell->setSpacing(2);
            auto* value =
                SocialParts::text(stat.value, TextStyles::titleMediumStrong.withWeight(700),
                                  AppTheme::txtPrimary, true);
            value->setAlignment(Qt::AlignHCenter);
            auto* label =
                SocialParts::text(stat.label, TextStyles::caption, AppTheme::txtSecondary, true);
            label->setAlignment(Qt::AlignHCenter);
            cell->addWidget(value);
            cell->addWidget(label);
            stats->addLayout(cell, 1);
        }
        column->addLayout(stats);
    }
    return card;
}

} // namespace

AccountDetailPage::AccountDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_comments(std::move(environment.comments))
    , m_env(std::move(environment))
{
    setObjectName(u"AccountDetailPage"_s);
    AccountDetailController* controller = m_controller.get();
    QWidget* body = nullptr;
    if (controller->isSupported()) {
        QPointer<AccountDetailPage> self(this);
        SocialPostListView::Environment list;
        list.comments = m_comments.get();
        list.header = [self]() -> QWidget* { return self ? self->buildProfileSection() : nullptr; };
        list.onRetry = [controller] { controller->retryPosts(); };
        const QString platform = controller->platform();
        const QString accountId = controller->platformUserId();
        list.openInsights = [self, platform, accountId](const SocialRules::NormalizedPost& post) {
            if (!self) {
                return;
            }
            PostInsightsSheet::Args args;
            args.platform = platform;
            args.accountId = accountId;
            args.postId = post.id;
            args.postText = post.text;
            args.contentType = post.type;
            args.localMetrics = post.metrics;
            args.likeCount = post.likeCount;
            args.commentCount = post.commentCount;
            args.shareCount = post.shareCount;
            PostInsightsSheet::show(self, std::move(args));
        };
        list.openImages = [self](const QStringList& images, int index) {
            if (self) {
                self->openImages(images, index);
            }
        };
        list.openVideo = [self](const QString& url) {
            if (self) {
                self->openVideo(url);
            }
        };
        list.confirmDelete = [self]() -> QCoro::Task<bool> {
            if (!self) {
                co_return false;
            }
            auto asking =
                showElegantConfirm(self, u"Delete comment?"_s, u"Delete"_s,
                                   {.body = u"This cannot be undone."_s, .destructive = true});
            const std::optional<bool> answer = co_await std::move(asking);
            co_return answer == std::optional<bool>(true);
        };
        list.onRefresh = [controller]() -> QCoro::Task<void> {
            auto refreshing = controller->refresh();
            co_await std::move(refreshing);
        };
        m_posts = new SocialPostListView(std::move(list));
        body = m_posts;
    } else {
        body = buildPlaceholder();
    }
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ScreenFrame* frame = ScreenFrame::install(
        this, {.title = SocialRules::accountPlatformLabel(controller->platform()),
               .showBack = true,
               .maxContentWidth = AppScaffold::kNoWidthLimit,
               .states = {.content = [body] { return body; }}});
    frame->states()->showContent();
    connect(controller, &AccountDetailController::changed, this, &AccountDetailPage::sync);
    sync();
    controller->open();
}

AccountDetailPage::~AccountDetailPage() = default;

void AccountDetailPage::sync()
{
    if (!m_posts) {
        return;
    }
    SocialPostListView::Posts posts;
    posts.posts = m_controller->posts();
    posts.revision = m_controller->postsRevision();
    posts.loading = m_controller->arePostsLoading();
    posts.error = m_controller->postsError();
    posts.focusPostId = m_controller->focusPostId();
    m_posts->setPosts(std::move(posts));
    m_posts->refreshHeader();
}

void AccountDetailPage::openVideo(const QString& url)
{
    if (!SocialRules::isWebAddress(url)) {
        return;
    }
    if (ResponsiveUtils::isExpandedWidth(window()->width()) && m_env.openVideoInPanel) {
        m_env.openVideoInPanel(url);
        return;
    }
    VideoPlayerDialog::open(this, url);
}

void AccountDetailPage::openImages(const QStringList& images, int index)
{
    QList<MediaAsset> assets;
    for (const QString& image : images) {
        assets.append(MediaAsset{.type = MediaAssetType::image, .url = image});
    }
    if (!assets.isEmpty()) {
        MediaViewer::open(this, assets, std::clamp(index, 0, int(assets.size()) - 1),
                          MediaViewerStyles::carousel);
    }
}

QWidget* AccountDetailPage::buildPlaceholder()
{
    const QString platform = m_controller->platform();
    auto* box = new QWidget;
    box->setObjectName(u"accountPlaceholder"_s);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(
        new SocialAssetTile(SocialParts::iconAsset(SocialRules::accountPlatformIcon(platform)), 64,
                            28, 32),
        0, Qt::AlignHCenter);
    auto* title = SocialParts::text(SocialRules::accountPlatformLabel(platform) + u" details"_s,
                                    TextStyles::titleMediumStrong, AppTheme::txtPrimary, true);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* soon = SocialParts::text(u"Detail view coming soon"_s, TextStyles::cardText,
                                   AppTheme::txtTertiary, true);
    soon->setAlignment(Qt::AlignHCenter);
    column->addWidget(soon);
    column->addStretch(1);
    return box;
}

QWidget* AccountDetailPage::buildProfileSection()
{
    AccountDetailController* controller = m_controller.get();
    if (controller->isProfileLoading()) {
        auto* card = new SocialCardSurface(16);
        card->setObjectName(u"profileLoading"_s);
        auto* row = new QHBoxLayout(card);
        card->setPadding(QMarginsF(16, 16, 16, 16));
        row->setSpacing(14);
        row->addWidget(SocialParts::skeleton(56, 56, 28));
        auto* bars = new QVBoxLayout;
        bars->setSpacing(8);
        bars->addStretch(1);
        bars->addWidget(SocialParts::skeleton(140, 16, 4));
        bars->addWidget(SocialParts::skeleton(200, 12, 4));
        bars->addStretch(1);
        row->addLayout(bars, 1);
        return card;
    }
    if (const std::optional<QString>& error = controller->profileError()) {
        auto* card = new SocialCardSurface(16);
        card->setObjectName(u"profileError"_s);
        auto* row = new QHBoxLayout(card);
        card->setPadding(QMarginsF(16, 12, 12, 12));
        row->setSpacing(10);
        row->addWidget(new LineIconView(AppIcons::triangleExclamationPoint, 20,
                                        SocialParts::fixed(AppTheme::warningClr(this))));
        row->addWidget(SocialParts::text(*error, TextStyles::cardText, AppTheme::txtPrimary), 1);
        auto* retry = new TextActionButton(
            u"Retry"_s, TextStyles::labelStrong,
            [](const QWidget* w) { return AppTheme::tokens(w).accent; },
            [controller] { controller->retryProfile(); });
        retry->setAccessibleName(u"Retry"_s);
        retry->setObjectName(u"profileRetry"_s);
        row->addWidget(retry);
        return card;
    }
    if (const auto& profile = controller->profile()) {
        return accountProfileHeader(*profile);
    }
    return nullptr;
}
