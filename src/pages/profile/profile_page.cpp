#include "pages/profile/profile_page.h"

#include "pages/landing/leader/brand_avatar.h"
#include "pages/landing/leader/decision_preview.h"
#include "pages/landing/leader/landing_parts.h"
#include "pages/profile/instructions_page.h"
#include "pages/profile/research_context_page.h"
#include "pages/profile/tracker_list_page.h"
#include "pages/profile/widgets/competitors_section.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/competitor_colours.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/competitor_text.h"
#include "utils/json_read.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using Json = nlohmann::ordered_json;

namespace {

StyledTextLabel::ColorSource profileSecondary(double opacity = 1.0)
{
    return [opacity](const QWidget* w) {
        return AppTheme::withOpacity(AppTheme::txtSecondary(w), opacity);
    };
}

StyledTextLabel::ColorSource profileAccent()
{
    return [](const QWidget* w) {
        return AppTheme::accentAdapted(w, QColor::fromRgba(CompetitorColours::kAccent));
    };
}

QWidget* profileBar(double width, double height, double radius = 4)
{
    auto* block = new DecoratedTapSurface(Qt::Vertical, {}, [radius](const QWidget* w) {
        BoxDecoration decoration;
        decoration.fill = AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.09);
        decoration.radius = CornerRadii::all(radius);
        return decoration;
    });
    block->setFixedSize(qRound(width), qRound(height));
    return block;
}

// The section caption with an optional trailing control.
QWidget* profileSectionHeader(const QString& title, QWidget* trailing = nullptr)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 0, 12);
    row->addWidget(new StyledTextLabel(title, TextStyles::overline, profileSecondary()), 1,
                   Qt::AlignVCenter);
    if (trailing) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return header;
}

QWidget* profileTitled(const QString& title, QWidget* body, QWidget* trailing = nullptr)
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(profileSectionHeader(title, trailing));
    column->addWidget(body);
    return section;
}

// The centred accent link under a card's text.
QWidget* profileLink(const QString& text, AppIcon icon = AppIcons::arrowRight)
{
    auto* link = new QWidget;
    auto* row = new QHBoxLayout(link);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    auto* label = new StyledTextLabel(text, TextStyles::labelEmphasis, profileAccent());
    label->setObjectName(QStringLiteral("cardLink"));
    row->addWidget(label);
    row->addWidget(new LineIconView(icon, 14, profileAccent()));
    row->addStretch(1);
    return link;
}

// The loading profile, wide (sections side by side) or narrow.
QWidget* profileSkeleton(bool isWide)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("profileSkeleton"));
    content->setAccessibleName(QObject::tr("Loading"));
    auto* column = new QVBoxLayout(content);
    const int inset = isWide ? 32 : 16;
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    // The profile card: the avatar's disc beside the name and the address, centred on it.
    auto* card = new ElegantCard(CardStyles::clean);
    card->bodyLayout()->addWidget(new SkeletonBlock({SkeletonShape::circle({0, 0, 64, 64}),
                                                     SkeletonShape::bar({80, 14, 140, 16}),
                                                     SkeletonShape::bar({80, 38, 200, 12})},
                                                    SkeletonStyles::profile, 64));
    column->addWidget(card);
    column->addWidget(new ScaledGap(32));
    // Three sections: a caption and a line over a card of three rows, each a rounded square
    // beside two lines.
    QList<SkeletonShape> rows;
    for (int r = 0; r < 3; ++r) {
        const double top = r * 46.0;
        rows.append(SkeletonShape::block({0, top, 32, 32}, 8));
        rows.append(SkeletonShape::bar({44, top + 3, 90, 12}));
        rows.append(SkeletonShape::bar({44, top + 21, 140, 9}));
    }
    QBoxLayout* sections = isWide ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                  : static_cast<QBoxLayout*>(new QVBoxLayout);
    sections->setSpacing(isWide ? 28 : 32);
    for (int i = 0; i < 3; ++i) {
        auto* placeholder = new QWidget;
        auto* block = new QVBoxLayout(placeholder);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(12);
        block->addWidget(new SkeletonBlock(
            {SkeletonShape::bar({0, 0, 100, 14}), SkeletonShape::bar({0, 22, 180, 10})},
            SkeletonStyles::profile, 32));
        auto* rowsCard = new ElegantCard(CardStyles::clean);
        rowsCard->setPadding(QMarginsF(16, 16, 16, 16));
        rowsCard->bodyLayout()->addWidget(new SkeletonBlock(rows, SkeletonStyles::profile, 124));
        block->addWidget(rowsCard);
        sections->addWidget(placeholder, 1);
    }
    column->addLayout(sections);
    column->addStretch(1);
    return content;
}

} // namespace

const QList<ProfilePage::PromptRow>& ProfilePage::creationRows()
{
    static const QList<PromptRow> rows{
        {"tweetCreationPrompt", "Tweet Creation", "x", "Guide how tweets are crafted"},
        {"linkedinPostCreationPrompt", "LinkedIn Post", "linkedin",
         "Shape your professional posts"},
        {"posterCreationPrompt", "Poster Creation", "media", "Set poster design guidelines"},
        {"videoCreationPrompt", "Video Creation", "play", "Direct video content style"},
        {"memeCreationPrompt", "Meme Creation", "magic", "Tune meme tone and humor"}};
    return rows;
}

const QList<ProfilePage::PromptRow>& ProfilePage::trackerRows()
{
    static const QList<PromptRow> rows{{"news", "News", "news", "Track news sources"},
                                       {"twitter", "Twitter / X", "x", "Follow accounts"},
                                       {"youtube", "YouTube", "youtube", "Track channels"},
                                       {"facebook", "Facebook", "facebook", "Monitor pages"},
                                       {"instagram", "Instagram", "instagram", "Follow accounts"}};
    return rows;
}

ProfilePage::ProfilePage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("ProfilePage"));
    if (!m_env.openInstructions) {
        m_env.openInstructions = &InstructionsPage::open;
    }
    if (!m_env.openResearchContext) {
        m_env.openResearchContext = &ResearchContextPage::open;
    }
    m_controller = m_env.controller ? m_env.controller().release() : new ProfileController;
    m_controller->setParent(this);
    if (m_env.competitors) {
        m_competitors = new CompetitorsSection(m_env.competitors(), this);
        m_competitors->hide();
    }
    m_scroll = LandingParts::scrollArea();

    QScrollArea* scroll = m_scroll;
    ScreenFrame* frame = ScreenFrame::install(
        this, {.title = QStringLiteral("Personalize"),
               .showBack = true,
               // The column scrolls in the height below the bar.
               .actions = {{.icon = AppIcons::refreshCw,
                            .tooltip = QStringLiteral("Refresh"),
                            .accessibleName = QStringLiteral("Refresh"),
                            .onPressed = [this] { AsyncErrors::detach(refreshData()); }}},
               .states = {.content = [scroll] { return scroll; }}});
    frame->states()->showContent();
    connect(m_controller, &ProfileController::changed, this, &ProfilePage::rebuild);
    connect(m_controller, &ProfileController::saveFailed, this, [this] {
        showError(this, QStringLiteral("Failed to update"), QStringLiteral("Please try again."));
    });
    rebuild();
    AsyncErrors::detach(fetchData());
}

ProfilePage::~ProfilePage() = default;

CompetitorsSection* ProfilePage::competitorsSection() const
{
    return m_competitors;
}

QCoro::Task<void> ProfilePage::fetchData()
{
    co_await m_controller->load();
}

QCoro::Task<void> ProfilePage::refreshData()
{
    m_controller->forgetCached();
    if (m_competitors) {
        AsyncErrors::detach(m_competitors->load());
    }
    co_await m_controller->load();
}

QCoro::Task<void> ProfilePage::openInstructions(QString key, QString title)
{
    QPointer<ProfilePage> self(this);
    const std::optional<QString> edited =
        co_await m_env.openInstructions(this, std::move(title), prompts().value(key));
    if (!self || !edited) {
        co_return;
    }
    co_await m_controller->savePrompt(std::move(key), *edited);
}

QCoro::Task<void> ProfilePage::openResearchContext()
{
    QPointer<ProfilePage> self(this);
    co_await m_env.openResearchContext(this, profileText("researchContext"));
    if (self) {
        co_await self->refreshData();
    }
}

void ProfilePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (wide() != m_builtWide) {
        rebuild();
    }
}

bool ProfilePage::wide() const
{
    return WidgetResponsive::isExpanded(this);
}

QString ProfilePage::profileText(const char* key) const
{
    const Json* value =
        profile() && profile()->is_object() ? JsonRead::find(*profile(), key) : nullptr;
    if (!value || value->is_null()) {
        return {};
    }
    return value->is_string() ? QString::fromStdString(value->get<std::string>())
                              : JsonRead::boundedTextForm(*value).value_or(QString());
}

void ProfilePage::rebuild()
{
    ++m_buildCount;
    m_builtWide = wide();
    // The section outlives every body: take it out before the old body goes.
    if (m_competitors) {
        m_competitors->hide();
        m_competitors->setParent(this);
    }
    QWidget* content = nullptr;
    if (isLoading()) {
        content = profileSkeleton(m_builtWide);
    } else if (!profile()) {
        content = buildFailure();
    } else {
        content = buildLoadedContent();
    }
    LandingParts::setContent(m_scroll, content);
    m_content = content;
}

QWidget* ProfilePage::buildFailure()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("profileFailure"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 64, 24, 24);
    column->addStretch(1);
    QPointer<ProfilePage> self(this);
    auto* retry = new PrimaryButton(QStringLiteral("Retry"), [self] {
        if (self) {
            AsyncErrors::detach(self->fetchData());
        }
    });
    retry->setObjectName(QStringLiteral("profileRetry"));
    ElegantEmptyState::Options options;
    options.icon = AppIcons::triangleExclamationPoint;
    options.title = QStringLiteral("Failed to load profile data");
    options.action = retry;
    auto* state = new ElegantEmptyState(options);
    state->setMaximumWidth(420);
    column->addWidget(state, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return content;
}

QWidget* ProfilePage::buildLoadedContent()
{
    const bool isWide = m_builtWide;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("profileContent"));
    auto* column = new QVBoxLayout(content);
    column->setSpacing(0);
    if (isWide) {
        column->setContentsMargins(40, 36, 40, 36);
    } else {
        column->setContentsMargins(16, 16, 16, 16);
    }
    const double gap = isWide ? 48 : 36;
    const double afterDivider = isWide ? 32 : 24;
    QList<QWidget*> order;
    const auto add = [&](QWidget* section, double after) {
        column->addWidget(section);
        column->addWidget(new ScaledGap(after));
    };
    add(buildProfileCard(), gap);
    if (isWide) {
        add(buildTrackersSection(), gap);
        add(buildCreationPromptsSection(), gap);
        add(buildResearchSection(std::nullopt, kResearchCutWide), gap);
    } else {
        add(buildResearchSection(5, kResearchCutNarrow), gap);
        add(buildTrackersSection(), gap);
        add(buildCreationPromptsSection(), gap);
    }
    add(buildCategoryDivider(QStringLiteral("WHAT MATTERS TO YOU")), afterDivider);
    add(buildDecisionsSection(), gap);
    if (m_competitors) {
        m_competitors->setDesktopLayout(isWide);
        add(m_competitors, gap);
        m_competitors->show();
    }
    add(buildCategoryDivider(QStringLiteral("ARCHIVED"), true), afterDivider);
    column->addWidget(buildRelevanceSection());
    column->addWidget(new ScaledGap(isWide ? 64 : 96));
    column->addStretch(1);
    return content;
}

QWidget* ProfilePage::buildProfileCard() const
{
    auto* card = new ElegantCard(CardStyles::clean);
    card->setObjectName(QStringLiteral("profileCard"));
    const QString name = profileText("name");
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(
        new BrandAvatar(BrandAvatar::initialOf(name, QStringLiteral("?")), profileText("avatar")));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addStretch(1);
    auto* nameLabel = new StyledTextLabel(name, TextStyles::nameTitle);
    nameLabel->setObjectName(QStringLiteral("profileName"));
    lines->addWidget(nameLabel);
    lines->addWidget(
        new StyledTextLabel(profileText("email"), TextStyles::bodySmall, profileSecondary()));
    lines->addStretch(1);
    row->addLayout(lines, 1);
    card->bodyLayout()->addLayout(row);
    const QString introduction = profileText("introduction");
    if (!introduction.isEmpty()) {
        card->bodyLayout()->addSpacing(16);
        auto* line = profileBar(10, 1, 0);
        line->setMaximumWidth(QWIDGETSIZE_MAX);
        line->setMinimumWidth(0);
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        card->bodyLayout()->addWidget(line);
        card->bodyLayout()->addSpacing(16);
        auto* intro = new StyledTextLabel(introduction, TextStyles::readingText);
        intro->setObjectName(QStringLiteral("profileIntroduction"));
        intro->setMaxLines(m_builtWide ? 3 : 4);
        card->bodyLayout()->addWidget(intro);
    }
    card->setAccessibleName(name.isEmpty() ? tr("Profile") : name);
    return card;
}

QWidget* ProfilePage::buildRowsCard(const QList<PromptRow>& rows,
                                    const std::function<void(const QString&)>& onTap) const
{
    const bool isWide = m_builtWide;
    const double tile = isWide ? 36 : 40;
    auto* card = new ElegantCard(CardStyles::clean);
    card->setPadding(QMarginsF(0, 4, 0, 4));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PromptRow& entry = rows.at(i);
        const QString key = QString::fromLatin1(entry.key);
        auto* row = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(16, 12, 16, 12),
                                            [](const QWidget*) { return BoxDecoration{}; });
        row->setObjectName(QStringLiteral("row_") + key);
        row->setAccessibleName(QString::fromUtf8(entry.title));
        row->setOnTap([onTap, key] { onTap(key); });
        auto* iconTile = new DecoratedTapSurface(Qt::Vertical, {}, [tile](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = AppTheme::bgCard(w);
            decoration.radius = CornerRadii::all(tile * 0.3);
            decoration.borderColor = AppTheme::bdrNeutral(w);
            decoration.borderWidth = 0.5;
            return decoration;
        });
        iconTile->setFixedSize(qRound(tile), qRound(tile));
        iconTile->box()->addWidget(
            new AssetIconView(QStringLiteral("assets/icons/") + QString::fromLatin1(entry.icon) +
                                  QStringLiteral(".svg"),
                              tile / 2, [](const QWidget* w) { return AppTheme::txtPrimary(w); }),
            0, Qt::AlignCenter);
        row->box()->addWidget(iconTile);
        row->box()->addSpacing(14);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new StyledTextLabel(QString::fromUtf8(entry.title), TextStyles::rowTitle));
        texts->addWidget(new StyledTextLabel(QString::fromUtf8(entry.subtitle),
                                             TextStyles::rowSubtitle, profileSecondary()));
        row->box()->addLayout(texts, 1);
        row->box()->addWidget(new LineIconView(AppIcons::chevronRight, 16, profileSecondary(0.6)));
        card->bodyLayout()->addWidget(row);
        if (i + 1 < rows.size()) {
            auto* divider = new QWidget;
            auto* line = new QHBoxLayout(divider);
            line->setContentsMargins(isWide ? 56 : 72, 0, 0, 0);
            auto* hair = profileBar(10, 1, 0);
            hair->setMinimumWidth(0);
            hair->setMaximumWidth(QWIDGETSIZE_MAX);
            hair->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            line->addWidget(hair);
            card->bodyLayout()->addWidget(divider);
        }
    }
    return card;
}

QWidget* ProfilePage::buildTrackersSection()
{
    QPointer<ProfilePage> self(this);
    auto* pill = new TextActionButton(QStringLiteral("+ Add"), TextStyles::smallAction,
                                      profileAccent(), [self] {
                                          if (self) {
                                              AsyncErrors::detach(self->showAddTrackerDialog());
                                          }
                                      });
    pill->setObjectName(QStringLiteral("addTracker"));
    pill->setAccessibleName(QStringLiteral("Add tracker"));
    QWidget* section = profileTitled(QStringLiteral("WHAT DO YOU WANT ME TO TRACK FOR YOU?"),
                                     buildRowsCard(trackerRows(),
                                                   [self](const QString& type) {
                                                       if (self) {
                                                           TrackerListPage::open(type);
                                                       }
                                                   }),
                                     pill);
    section->setObjectName(QStringLiteral("trackersSection"));
    return section;
}

QCoro::Task<void> ProfilePage::showAddTrackerDialog()
{
    auto* surface = new ElegantDialogSurface(nullptr, 400);
    const QPointer<ElegantDialogSurface> guard(surface);
    QList<QWidget*> children{
        ElegantDialogSurface::makeTitle(QStringLiteral("Add Tracker")),
        ElegantDialogSurface::makeMessage(QStringLiteral("Choose a content source to track"))};
    QList<double> gaps{6, 12};
    for (const PromptRow& entry : trackerRows()) {
        const QString type = QString::fromLatin1(entry.key);
        auto* row = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(8, 8, 8, 8),
                                            [](const QWidget*) { return BoxDecoration{}; });
        row->setAccessibleName(QString::fromUtf8(entry.title));
        row->setOnTap([guard, type] { ElegantDialogSurface::popWith(guard, type); });
        auto* iconTile = new DecoratedTapSurface(Qt::Vertical, {}, [](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = AppTheme::bgCard(w);
            decoration.radius = CornerRadii::all(32 * 0.3);
            decoration.borderColor = AppTheme::bdrNeutral(w);
            decoration.borderWidth = 0.5;
            return decoration;
        });
        iconTile->setFixedSize(32, 32);
        iconTile->box()->addWidget(
            new AssetIconView(QStringLiteral("assets/icons/") + QString::fromLatin1(entry.icon) +
                                  QStringLiteral(".svg"),
                              16, [](const QWidget* w) { return AppTheme::txtPrimary(w); }),
            0, Qt::AlignCenter);
        row->box()->addWidget(iconTile);
        row->box()->addSpacing(12);
        row->box()->addWidget(
            new StyledTextLabel(QString::fromUtf8(entry.title), TextStyles::rowTitle), 1);
        row->box()->addWidget(new LineIconView(AppIcons::plus, 16, profileSecondary(0.6)));
        children.append(row);
        gaps.append(2);
    }
    gaps.removeLast();
    gaps.append(12);
    children.append(ElegantDialogSurface::makeButtonRow(
        {ElegantDialogSurface::makeSecondaryButton(
            QStringLiteral("Cancel"),
            [guard] { ElegantDialogSurface::popWith(guard, QVariant()); })},
        {}));
    surface->setContent(ElegantDialogSurface::makeColumn(children, gaps));
    QPointer<ProfilePage> self(this);
    const std::optional<QVariant> chosen = co_await ElegantDialogSurface::run(this, surface, {});
    if (!self || !chosen || !chosen->isValid() || chosen->toString().isEmpty()) {
        co_return;
    }
    LandingParts::push(QStringLiteral("/profile/track/") + chosen->toString() +
                       QStringLiteral("/add"));
}

QWidget* ProfilePage::buildCreationPromptsSection()
{
    QPointer<ProfilePage> self(this);
    QWidget* section = profileTitled(QStringLiteral("HOW SHOULD I CREATE CONTENT FOR YOU?"),
                                     buildRowsCard(creationRows(), [self](const QString& key) {
                                         if (!self) {
                                             return;
                                         }
                                         for (const PromptRow& entry : creationRows()) {
                                             if (key == QLatin1String(entry.key)) {
                                                 AsyncErrors::detach(self->openInstructions(
                                                     key, QString::fromUtf8(entry.title)));
                                             }
                                         }
                                     }));
    section->setObjectName(QStringLiteral("creationSection"));
    return section;
}

namespace {

// A whole tappable card with a text (or its hint) and a centred link.
ElegantCard* profileTextCard(const QString& text, const QString& hint, const QString& emptyLink,
                             std::optional<int> lines, std::function<void()> onTap,
                             const QString& accessibleName)
{
    auto* card = new ElegantCard(CardStyles::clean);
    card->setPadding(QMarginsF(20, 20, 20, 16));
    card->setOnTap(std::move(onTap));
    card->setAccessibleName(accessibleName);
    auto* body =
        new StyledTextLabel(text.isEmpty() ? hint : text, TextStyles::cardText.withHeight(1.6),
                            text.isEmpty() ? profileSecondary() : StyledTextLabel::ColorSource{});
    body->setObjectName(QStringLiteral("cardText"));
    if (lines) {
        body->setMaxLines(*lines);
    }
    card->bodyLayout()->addWidget(body);
    card->bodyLayout()->addSpacing(14);
    card->bodyLayout()->addWidget(profileLink(text.isEmpty() ? emptyLink : QStringLiteral("Edit"),
                                              text.isEmpty() ? AppIcons::plus : AppIcons::pencil));
    return card;
}

} // namespace

QWidget* ProfilePage::buildResearchSection(std::optional<int> lines, qsizetype cut)
{
    QPointer<ProfilePage> self(this);
    auto* card = profileTextCard(
        CompetitorText::cutText(profileText("researchContext"), cut),
        QStringLiteral("Tap to add your research context..."), QStringLiteral("Add Context"), lines,
        [self] {
            if (self) {
                AsyncErrors::detach(self->openResearchContext());
            }
        },
        QStringLiteral("What I know about you"));
    card->setObjectName(QStringLiteral("researchCard"));
    QWidget* section = profileTitled(QStringLiteral("WHAT I KNOW ABOUT YOU"), card);
    section->setObjectName(QStringLiteral("researchSection"));
    return section;
}

QWidget* ProfilePage::buildRelevanceSection()
{
    QPointer<ProfilePage> self(this);
    auto* card = profileTextCard(
        CompetitorText::cutText(prompts().value(QStringLiteral("relevancePrompt")), kRelevanceCut),
        QStringLiteral("Tap to define what content matters to you..."),
        QStringLiteral("Add Prompt"), m_builtWide ? std::nullopt : std::optional<int>(5),
        [self] {
            if (self) {
                AsyncErrors::detach(self->openInstructions(QStringLiteral("relevancePrompt"),
                                                           QStringLiteral("Relevance Prompt")));
            }
        },
        QStringLiteral("What makes something relevant for you"));
    card->setObjectName(QStringLiteral("relevanceCard"));
    QWidget* section =
        profileTitled(QStringLiteral("WHAT MAKES SOMETHING RELEVANT FOR YOU?"), card);
    section->setObjectName(QStringLiteral("relevanceSection"));
    return section;
}

QWidget* ProfilePage::buildDecisionsSection() const
{
    const int shown = m_builtWide ? 3 : 2;
    QWidget* body = nullptr;
    if (decisions().isEmpty()) {
        auto* card = new ElegantCard(CardStyles::clean);
        card->setPadding(QMarginsF(20, 24, 20, 20));
        card->setOnTap([] { LandingParts::push(QStringLiteral("/decisions")); });
        card->setAccessibleName(QStringLiteral("Add a decision"));
        card->bodyLayout()->addWidget(new LineIconView(AppIcons::stars, 28, profileSecondary(0.5)),
                                      0, Qt::AlignHCenter);
        card->bodyLayout()->addSpacing(8);
        auto* title = new StyledTextLabel(QStringLiteral("No automations yet"),
                                          TextStyles::labelEmphasis, profileSecondary());
        title->setAlignment(Qt::AlignHCenter);
        card->bodyLayout()->addWidget(title);
        card->bodyLayout()->addSpacing(12);
        card->bodyLayout()->addWidget(
            profileLink(QStringLiteral("Add a decision"), AppIcons::plus));
        body = card;
    } else {
        auto* card = new ElegantCard(CardStyles::clean);
        card->setPadding(QMarginsF(16, 12, 16, 12));
        const qsizetype count = std::min<qsizetype>(shown, decisions().size());
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0) {
                card->bodyLayout()->addSpacing(8);
                auto* hair = profileBar(10, 1, 0);
                hair->setMinimumWidth(0);
                hair->setMaximumWidth(QWIDGETSIZE_MAX);
                hair->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                card->bodyLayout()->addWidget(hair);
                card->bodyLayout()->addSpacing(8);
            }
            card->bodyLayout()->addWidget(new DecisionPreview(decisions().at(i)));
        }
        card->bodyLayout()->addSpacing(12);
        auto* hair = profileBar(10, 1, 0);
        hair->setMinimumWidth(0);
        hair->setMaximumWidth(QWIDGETSIZE_MAX);
        hair->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        card->bodyLayout()->addWidget(hair);
        card->bodyLayout()->addSpacing(10);
        const QString text = decisions().size() > count ? QStringLiteral("View all decisions")
                                                        : QStringLiteral("Manage decisions");
        auto* link = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(8, 4, 8, 4),
                                             [](const QWidget*) { return BoxDecoration{}; });
        link->setObjectName(QStringLiteral("decisionsLink"));
        link->setAccessibleName(text);
        link->setOnTap([] { LandingParts::push(QStringLiteral("/decisions")); });
        link->box()->addWidget(
            new StyledTextLabel(text, TextStyles::labelEmphasis, profileAccent()));
        link->box()->addSpacing(4);
        link->box()->addWidget(new LineIconView(AppIcons::arrowRight, 14, profileAccent()));
        card->bodyLayout()->addWidget(link, 0, Qt::AlignHCenter);
        body = card;
    }
    QWidget* section = profileTitled(QStringLiteral("WHAT SHOULD I AUTOMATE FOR YOU?"), body);
    section->setObjectName(QStringLiteral("decisionsSection"));
    return section;
}

QWidget* ProfilePage::buildCategoryDivider(const QString& caption, bool muted) const
{
    const auto tone = [muted](const QWidget* w) {
        return muted ? AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.55)
                     : AppTheme::accentAdapted(w, QColor::fromRgba(CompetitorColours::kAccent));
    };
    auto* divider = new QWidget;
    divider->setObjectName(QStringLiteral("categoryDivider"));
    auto* column = new QVBoxLayout(divider);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new DecoratedTapSurface(Qt::Vertical, {}, [tone](const QWidget* w) {
        BoxDecoration decoration;
        const QColor color = tone(w);
        decoration.fill = AppTheme::withOpacity(color, color.alphaF() * 0.25);
        return decoration;
    });
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addWidget(new ScaledGap(14));
    auto* text = new StyledTextLabel(caption, TextStyles::overlineStrong.withSpacing(1.6), tone);
    text->setObjectName(QStringLiteral("dividerLabel"));
    column->addWidget(text);
    return divider;
}
