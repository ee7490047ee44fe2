#include "pages/landing/leader/leader_profile_page.h"

#include "pages/landing/leader/acting_banner.h"
#include "pages/landing/leader/brand_avatar.h"
#include "pages/landing/leader/decision_preview.h"
#include "pages/landing/leader/landing_parts.h"
#include "pages/landing/leader/swipe_watch.h"
#include "pages/profile/instructions_page.h"
#include "pages/profile/research_context_page.h"
#include "pages/profile/tracker_list_page.h"
#include "pages/profile/widgets/competitors_section.h"
#include "services/rest/knowledge/leader_profile_data.h"
#include "state/landing/leader_profile_controller.h"
#include "state/permission_utils.h"
#include "state/role_based_navigation.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "widgets/brand_footer.h"
#include "widgets/icon_grid.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <span>

using Json = nlohmann::ordered_json;

namespace LeaderLanding {

namespace {

constexpr ColorRole kAccent = &KeldTokens::accent;

struct Tile {
    const char* icon;
    const char* label;
    // The tracker type, or the instruction key.
    const char* target;
};

constexpr std::array kTrackerTiles{Tile{"news", "News", "news"}, Tile{"x", "Twitter", "twitter"},
                                   Tile{"youtube", "YouTube", "youtube"},
                                   Tile{"facebook", "Facebook", "facebook"},
                                   Tile{"instagram", "Instagram", "instagram"}};
constexpr std::array kContentTiles{Tile{"x", "Tweet", "tweetCreationPrompt"},
                                   Tile{"linkedin", "LinkedIn", "linkedinPostCreationPrompt"},
                                   Tile{"media", "Poster", "posterCreationPrompt"},
                                   Tile{"play", "Video", "videoCreationPrompt"},
                                   Tile{"special", "Meme", "memeCreationPrompt"}};

QString editorTitle(const QString& key)
{
    static const QHash<QString, QString> kTitles{
        {QStringLiteral("relevancePrompt"), QStringLiteral("Relevance Prompt")},
        {QStringLiteral("tweetCreationPrompt"), QStringLiteral("Tweet Creation")},
        {QStringLiteral("linkedinPostCreationPrompt"), QStringLiteral("LinkedIn Post Creation")},
        {QStringLiteral("posterCreationPrompt"), QStringLiteral("Poster Creation")},
        {QStringLiteral("videoCreationPrompt"), QStringLiteral("Video Creation")},
        {QStringLiteral("memeCreationPrompt"), QStringLiteral("Meme Creation")}};
    return kTitles.value(key, key);
}

StyledTextLabel::ColorSource secondary(double opacity = 1.0)
{
    return [opacity](const QWidget* w) {
        return AppTheme::withOpacity(AppTheme::txtSecondary(w), opacity);
    };
}

StyledTextLabel::ColorSource accent()
{
    return
        [](const QWidget* w) { return AppTheme::accentAdapted(w, AppTheme::tokens(w).*kAccent); };
}

// The loading placeholder of the column, as shapes inside the page's hairline cards: the
// identity card's avatar disc beside the name and role lines, then four groups, each a title
// bar over a card of four tiles 8 apart (a gap that follows the zoom, and wraps in a narrow
// card). Logical pixels, not zoomed, like the page's cards.
const QList<SkeletonShape> kIdentityShapes{
    SkeletonShape::circle(QRectF(0, 0, 60, 60)),
    SkeletonShape::bar(QRectF(76, 5, 120, 20)),
    SkeletonShape::bar(QRectF(76, 38, 80, 16)),
};
constexpr int kSkeletonGroups = 4;
constexpr int kSkeletonTiles = 4;
constexpr double kSkeletonTileSide = 60;
constexpr double kSkeletonTitleWidth = 200;
constexpr double kSkeletonTitleHeight = 12;
constexpr double kSkeletonShapesHeight = 60;

QWidget* identitySkeleton()
{
    auto* card = new ElegantCard(CardStyles::clean);
    card->bodyLayout()->addWidget(
        new SkeletonBlock(kIdentityShapes, SkeletonStyles::shimmer, kSkeletonShapesHeight));
    return card;
}

QWidget* tilesSkeleton()
{
    auto* card = new ElegantCard(CardStyles::clean);
    card->setPadding(QMarginsF(16, 16, 16, 16));
    auto* tiles = new WrapLayout(nullptr, 8, 16);
    for (int tile = 0; tile < kSkeletonTiles; ++tile) {
        tiles->addWidget(
            new SkeletonLine(kSkeletonTileSide, kSkeletonTileSide, SkeletonStyles::shimmerTile));
    }
    card->bodyLayout()->addLayout(tiles);
    return card;
}

QWidget* loadingColumn()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addWidget(identitySkeleton());
    column->addWidget(new ScaledGap(32));
    for (int group = 0; group < kSkeletonGroups; ++group) {
        column->addWidget(
            new SkeletonLine(kSkeletonTitleWidth, kSkeletonTitleHeight, SkeletonStyles::shimmer));
        column->addWidget(new ScaledGap(12));
        column->addWidget(tilesSkeleton());
        column->addWidget(new ScaledGap(24));
    }
    column->addStretch(1);
    content->setAccessibleName(QStringLiteral("Loading"));
    return content;
}

// The tappable text card of the research context and the relevance instructions.
QWidget* textCard(const QString& text, const QString& hint, std::function<void()> onTap,
                  const QString& accessibleName)
{
    auto* card = new ElegantCard(CardStyles::clean);
    card->setPadding(QMarginsF(20, 24, 20, 24));
    card->setOnTap(std::move(onTap));
    card->setAccessibleName(accessibleName);
    auto* body = new StyledTextLabel(text.isEmpty() ? hint : text,
                                     TextStyles::bodySmall.withSpacing(0.2).withHeight(1.6),
                                     text.isEmpty() ? secondary() : StyledTextLabel::ColorSource{});
    body->setObjectName(QStringLiteral("cardText"));
    body->setMaxLines(5);
    card->bodyLayout()->addWidget(body);
    card->bodyLayout()->addSpacing(16);
    card->bodyLayout()->addWidget(new StyledTextLabel(
        QStringLiteral("See More"), TextStyles::overline.withSpacing(0.2), accent()));
    return card;
}

// A titled block: the section title over `body`.
QWidget* titledBlock(const QString& title, QWidget* body)
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(LandingParts::sectionTitle(title));
    column->addWidget(body);
    return section;
}

} // namespace

ProfilePage::ProfilePage(NavigationContext navigation, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("LeaderProfilePage"));
    if (!m_env.openInstructions) {
        m_env.openInstructions = &InstructionsPage::open;
    }
    if (!m_env.openResearchContext) {
        m_env.openResearchContext = &ResearchContextPage::open;
    }
    if (!m_env.openTracker) {
        m_env.openTracker = [](QWidget*, QString type) { TrackerListPage::open(type); };
    }
    m_controller = new LeaderProfileController(m_env.loadSession, this);
    connect(m_controller, &LeaderProfileController::changed, this, &ProfilePage::rebuild);

    m_scroll = LandingParts::scrollArea();
    new SwipeWatch(m_scroll->viewport(), [this](double velocity) {
        if (velocity < -SwipeWatch::kMinVelocity) {
            goHome();
        }
    });

    QScrollArea* scroll = m_scroll;
    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = QStringLiteral("Set your priorities"),
                                    .showBack = true,
                                    .onBack = [this] { goHome(); },
                                    // The column scrolls in the height below the bar.
                                    .states = {.content = [scroll] { return scroll; }}});
    frame->states()->showContent();
    rebuild();
    m_controller->start();
}

ProfilePage::~ProfilePage() = default;

bool ProfilePage::isLoading() const
{
    return m_controller->isLoading();
}

bool ProfilePage::isLoadingDecisions() const
{
    return m_controller->isLoadingDecisions();
}

const QMap<QString, QString>& ProfilePage::prompts() const
{
    return m_controller->prompts();
}

const nlohmann::ordered_json& ProfilePage::profile() const
{
    return m_controller->profile();
}

const QList<Decision>& ProfilePage::decisions() const
{
    return m_controller->decisions();
}

QCoro::Task<void> ProfilePage::openInstructions(QString key, QString title)
{
    QPointer<ProfilePage> self(this);
    const std::optional<QString> edited =
        co_await m_env.openInstructions(this, std::move(title), prompts().value(key));
    if (!self || !edited) {
        co_return;
    }
    const bool saved = co_await m_controller->savePrompt(key, *edited);
    if (self && !saved) {
        showError(self, QStringLiteral("Failed to update"), QStringLiteral("Please try again."));
    }
}

QCoro::Task<void> ProfilePage::openResearchContext()
{
    QPointer<ProfilePage> self(this);
    co_await m_env.openResearchContext(this, profileText("researchContext"));
    LeaderProfileController::forgetCachedProfile();
    if (self) {
        self->m_controller->reloadProfile();
    }
}

void ProfilePage::openTracker(const QString& type)
{
    m_env.openTracker(this, type);
}

QString ProfilePage::displayName() const
{
    const QString name = profileText("name");
    if (!name.isEmpty()) {
        return name;
    }
    if (const auto leader = LeaderProfileData::leaderMembership(m_controller->session())) {
        return leader->leaderName();
    }
    return QStringLiteral("Leader");
}

QString ProfilePage::researchPreview(const QString& text)
{
    return text.size() > 200 ? text.left(200) + QStringLiteral("...") : text;
}

NavigationContext ProfilePage::navigation() const
{
    return LandingParts::navigationOf(this, m_navigation);
}

bool ProfilePage::allows(const QString& permission) const
{
    const NavigationContext context = navigation();
    return !PermissionUtils::isTeamMember(context) ||
           PermissionUtils::hasPermission(context, permission);
}

QString ProfilePage::profileText(const char* key) const
{
    const Json& profile = m_controller->profile();
    const Json* value = profile.is_object() ? JsonRead::find(profile, key) : nullptr;
    if (!value) {
        return {};
    }
    return value->is_string() ? QString::fromStdString(value->get<std::string>())
                              : JsonRead::boundedTextForm(*value).value_or(QString());
}

void ProfilePage::goHome()
{
    LandingParts::go(RoleBasedNavigation::getHomeRouteSync(navigation()));
}

void ProfilePage::rebuild()
{
    QWidget* content = m_controller->isLoading() ? loadingColumn() : nullptr;
    if (!content) {
        content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(0);
        const NavigationContext context = navigation();
        if (PermissionUtils::isTeamMember(context)) {
            column->addWidget(new ActingBanner(m_navigation.teamContext,
                                               m_env.userId ? m_env.userId() : QString()));
        }
        column->addWidget(buildUserInfo());
        column->addWidget(new ScaledGap(32));
        if (allows(QStringLiteral("research_view"))) {
            column->addWidget(buildResearchContextSection());
            column->addWidget(new ScaledGap(24));
        }
        if (allows(QStringLiteral("social_media_view"))) {
            column->addWidget(buildIconGridSection(
                QStringLiteral("WHAT DO YOU WANT ME TO TRACK FOR YOU?"), true));
            column->addWidget(new ScaledGap(24));
        }
        if (allows(QStringLiteral("content_management"))) {
            column->addWidget(buildIconGridSection(
                QStringLiteral("HOW SHOULD I CREATE CONTENT FOR YOU?"), false));
            column->addWidget(new ScaledGap(24));
        }
        column->addWidget(buildCategoryDivider(QStringLiteral("WHAT MATTERS TO YOU"), false));
        column->addWidget(new ScaledGap(16));
        if (allows(QStringLiteral("mandates_view"))) {
            column->addWidget(buildDecisionsSection());
            column->addWidget(new ScaledGap(24));
        }
        if (m_env.competitors) {
            column->addWidget(new CompetitorsSection(m_env.competitors()));
            column->addWidget(new ScaledGap(24));
        }
        if (allows(QStringLiteral("prompts_view"))) {
            column->addWidget(buildCategoryDivider(QStringLiteral("ARCHIVED"), true));
            column->addWidget(new ScaledGap(16));
            column->addWidget(buildRelevanceSection());
            column->addWidget(new ScaledGap(24));
        }
        column->addWidget(new ScaledGap(32));
        column->addWidget(new BrandFooter, 0, Qt::AlignHCenter);
        column->addWidget(new ScaledGap(16));
        column->addStretch(1);
    }
    content->setObjectName(QStringLiteral("profileContent"));
    LandingParts::setContent(m_scroll, content);
    m_content = content;
}

QWidget* ProfilePage::buildUserInfo()
{
    auto* card = new ElegantCard(CardStyles::clean);
    card->setObjectName(QStringLiteral("identityCard"));
    const QString name = displayName();
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(
        new BrandAvatar(BrandAvatar::initialOf(name, QStringLiteral("L")), profileText("avatar")));
    row->addSpacing(16);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    auto* nameLabel = new StyledTextLabel(name, TextStyles::nameTitle);
    nameLabel->setObjectName(QStringLiteral("identityName"));
    lines->addWidget(nameLabel);
    lines->addSpacing(4);
    lines->addWidget(new StyledTextLabel(QStringLiteral("Leader • Active"),
                                         TextStyles::bodySmall.withSpacing(0.2), secondary()));
    lines->addStretch(1);
    row->addLayout(lines, 1);
    card->bodyLayout()->addLayout(row);
    const QString introduction = profileText("introduction");
    if (!introduction.isEmpty()) {
        card->bodyLayout()->addSpacing(16);
        card->bodyLayout()->addWidget(
            new StyledTextLabel(introduction, TextStyles::readingText.withWeight(300)));
    }
    card->setAccessibleName(name);
    return card;
}

QWidget* ProfilePage::buildResearchContextSection()
{
    QPointer<ProfilePage> self(this);
    return titledBlock(QStringLiteral("WHAT I KNOW ABOUT YOU"),
                       textCard(
                           researchPreview(profileText("researchContext")),
                           QStringLiteral("Tap to view and edit your research context..."),
                           [self] {
                               if (self) {
                                   AsyncErrors::detach(self->openResearchContext());
                               }
                           },
                           QStringLiteral("What I know about you")));
}

QWidget* ProfilePage::buildIconGridSection(const QString& title, bool trackers)
{
    QList<IconGridItem> items;
    QPointer<ProfilePage> self(this);
    for (const Tile& tile :
         trackers ? std::span<const Tile>(kTrackerTiles) : std::span<const Tile>(kContentTiles)) {
        const QString target = QString::fromLatin1(tile.target);
        std::function<void()> onTap;
        if (trackers) {
            onTap = [self, target] {
                if (self) {
                    self->openTracker(target);
                }
            };
        } else {
            onTap = [self, target] {
                if (self) {
                    AsyncErrors::detach(self->openInstructions(target, editorTitle(target)));
                }
            };
        }
        items.append({QString::fromLatin1(tile.icon), QString::fromLatin1(tile.label), onTap});
    }
    auto* card = new ElegantCard(CardStyles::clean);
    card->bodyLayout()->addWidget(new IconGrid(items));
    QWidget* section = titledBlock(title, card);
    section->setObjectName(trackers ? QStringLiteral("trackerTiles")
                                    : QStringLiteral("contentTiles"));
    return section;
}

QWidget* ProfilePage::buildCategoryDivider(const QString& label, bool muted) const
{
    const auto tone = [muted](const QWidget* w) {
        return muted ? AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.55)
                     : AppTheme::accentAdapted(w, AppTheme::tokens(w).*kAccent);
    };
    auto* divider = new QWidget;
    divider->setObjectName(QStringLiteral("categoryDivider"));
    auto* column = new QVBoxLayout(divider);
    column->setContentsMargins(0, 8, 0, 4);
    column->setSpacing(0);
    auto* line = new DecoratedTapSurface(Qt::Vertical, {}, [tone](const QWidget* w) {
        BoxDecoration decoration;
        const QColor color = tone(w);
        decoration.fill = AppTheme::withOpacity(color, color.alphaF() * 0.18);
        return decoration;
    });
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addWidget(new ScaledGap(14));
    auto* text = new StyledTextLabel(label, TextStyles::overlineStrong.withSpacing(1.6), tone);
    text->setObjectName(QStringLiteral("dividerLabel"));
    column->addWidget(text);
    return divider;
}

QWidget* ProfilePage::buildDecisionsSection()
{
    auto* card = new ElegantCard(CardStyles::clean);
    card->setPadding(QMarginsF(16, 16, 16, 16));
    if (m_controller->isLoadingDecisions()) {
        card->bodyLayout()->addSpacing(24);
        auto* loader = new CircularLoader;
        loader->setFixedSize(24, 24);
        card->bodyLayout()->addWidget(loader, 0, Qt::AlignHCenter);
        card->bodyLayout()->addSpacing(24);
    } else if (!m_controller->decisions().isEmpty()) {
        for (qsizetype i = 0; i < std::min<qsizetype>(2, m_controller->decisions().size()); ++i) {
            if (i > 0) {
                card->bodyLayout()->addSpacing(12);
            }
            card->bodyLayout()->addWidget(new DecisionPreview(m_controller->decisions().at(i)));
        }
    } else {
        card->bodyLayout()->addSpacing(24);
        card->bodyLayout()->addWidget(new LineIconView(AppIcons::info, 32, secondary(0.5)), 0,
                                      Qt::AlignHCenter);
        card->bodyLayout()->addSpacing(8);
        auto* title = new StyledTextLabel(QStringLiteral("No decisions yet"),
                                          TextStyles::bodyMediumTight, secondary());
        title->setAlignment(Qt::AlignHCenter);
        card->bodyLayout()->addWidget(title);
        card->bodyLayout()->addSpacing(4);
        auto* hint = new StyledTextLabel(QStringLiteral("Create rules to automate actions"),
                                         TextStyles::bodySmall.withSpacing(0.2), secondary(0.7));
        hint->setAlignment(Qt::AlignHCenter);
        card->bodyLayout()->addWidget(hint);
        card->bodyLayout()->addSpacing(24);
    }
    if (!m_controller->isLoadingDecisions()) {
        card->bodyLayout()->addSpacing(16);
        const QString text = m_controller->decisions().isEmpty()
                                 ? QStringLiteral("Create a decision")
                                 : QStringLiteral("View all decisions");
        auto* link = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(8, 4, 8, 4),
                                             [](const QWidget*) { return BoxDecoration{}; });
        link->setObjectName(QStringLiteral("decisionsLink"));
        link->setAccessibleName(text);
        link->setOnTap([] { LandingParts::push(QStringLiteral("/decisions")); });
        link->box()->addWidget(new StyledTextLabel(text, TextStyles::labelEmphasis, accent()));
        link->box()->addSpacing(4);
        link->box()->addWidget(new LineIconView(AppIcons::arrowRight, 14, accent()));
        card->bodyLayout()->addWidget(link, 0, Qt::AlignHCenter);
    }
    QWidget* section = titledBlock(QStringLiteral("WHAT SHOULD I DO AUTOMATICALLY?"), card);
    section->setObjectName(QStringLiteral("decisionsSection"));
    return section;
}

QWidget* ProfilePage::buildRelevanceSection()
{
    QPointer<ProfilePage> self(this);
    return titledBlock(QStringLiteral("WHAT MAKES SOMETHING RELEVANT FOR YOU?"),
                       textCard(
                           prompts().value(QStringLiteral("relevancePrompt")),
                           QStringLiteral("Tap to define what makes content relevant for you..."),
                           [self] {
                               if (self) {
                                   AsyncErrors::detach(
                                       self->openInstructions(QStringLiteral("relevancePrompt"),
                                                              QStringLiteral("Relevance Prompt")));
                               }
                           },
                           QStringLiteral("What makes something relevant for you")));
}

} // namespace LeaderLanding
