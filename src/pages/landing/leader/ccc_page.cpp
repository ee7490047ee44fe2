#include "pages/landing/leader/ccc_page.h"

#include "models/menu_counts.h"
#include "pages/landing/leader/acting_banner.h"
#include "pages/landing/leader/landing_parts.h"
#include "pages/landing/leader/swipe_watch.h"
#include "services/net/repository_conventions.h"
#include "services/net/translate_error.h"
#include "state/floating_composer_metrics.h"
#include "state/landing/command_centre_reads.h"
#include "state/menu_counts_bus.h"
#include "state/permission_utils.h"
#include "state/role_based_navigation.h"
#include "state/team_context_view_model.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_list_section_card.h"
#include "theme/ui/elegant/elegant_loading_controller.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/shell_menu_data.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/tinted_badge.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "widgets/brand_footer.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace {

QString icon(const char* name)
{
    return QStringLiteral("assets/icons/") + QString::fromLatin1(name) + QStringLiteral(".svg");
}

struct Counter {
    qint64 MenuCounts::Fields::*count;
    const char* icon;
    const char* suffix;
    ColorRole dot; // none when null
    const char* route;
};

const std::array<Counter, 5> kCounters{{
    {&MenuCounts::Fields::stalled, "alerts", " waiting too long", CCCPage::kRed, "/approvals"},
    {&MenuCounts::Fields::broadcastsPending, "check", " need your call", CCCPage::kAmber,
     "/approvals"},
    {&MenuCounts::Fields::systemAlerts, "activity", " stopped watching", CCCPage::kRed,
     "/settings/accounts"},
    {&MenuCounts::Fields::notificationsUnread, "notification", " unread", nullptr,
     "/notifications?tab=activity"},
    {&MenuCounts::Fields::tasks, "tasks", " open tasks", nullptr, "/tasks"},
}};

struct Platform {
    const char* label;
    const char* icon;
    // Empty for the overview, which is always connected.
    const char* id;
};

constexpr std::array kPlatforms{
    Platform{"Overview", "analytics", ""},           Platform{"Twitter", "x", "twitter"},
    Platform{"YouTube", "youtube", "youtube"},       Platform{"Facebook", "facebook", "facebook"},
    Platform{"Instagram", "instagram", "instagram"}, Platform{"LinkedIn", "linkedin", "linkedin"},
    Platform{"Snapchat", "snapchat", "snapchat"},    Platform{"TikTok", "tiktok", "tiktok"}};

ElegantListRow pushRow(const QString& iconAsset, const QString& label, const QString& route)
{
    return {iconAsset, label, nullptr, false, std::nullopt, [route] { LandingParts::push(route); }};
}

StyledTextLabel::ColorSource secondary()
{
    return [](const QWidget* w) { return AppTheme::txtSecondary(w); };
}

} // namespace

CCCPage::CCCPage(NavigationContext navigation, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("CCCPage"));
    if (!m_env.openCopySheet) {
        m_env.openCopySheet = [](QWidget*) {
            LandingParts::push(QStringLiteral("/settings/diagnostics/copy"));
        };
    }

    m_scroll = LandingParts::scrollArea();
    new SwipeWatch(m_scroll->viewport(), [this](double velocity) {
        if (velocity > SwipeWatch::kMinVelocity) {
            goHome();
        }
    });

    QScrollArea* scroll = m_scroll;
    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = QStringLiteral("Your Command & Control Center"),
                                    .showBack = true,
                                    .onBack = [this] { goHome(); },
                                    // The column scrolls in the height below the bar.
                                    .states = {.content = [scroll] { return scroll; }}});
    frame->states()->showContent();

    MenuCountsBus& bus = MenuCountsBus::instance();
    connect(&bus, &MenuCountsBus::changed, this, &CCCPage::rebuild);
    if (navigation.teamContext) {
        connect(navigation.teamContext, &TeamContextViewModel::changed, this, &CCCPage::rebuild);
    }
    m_reads = new CommandCentreReads(
        {.connectedPlatforms = m_env.loadConnectedPlatforms, .latestAudit = m_env.loadLatestAudit},
        this);
    connect(m_reads, &CommandCentreReads::changed, this, &CCCPage::rebuild);
    m_reads->start();
    rebuild();
    bus.ensureLoaded();
}

const QSet<QString>& CCCPage::connectedPlatforms() const
{
    return m_reads->connectedPlatforms();
}

bool CCCPage::isAuditLoading() const
{
    return m_reads->isAuditLoading();
}

const std::optional<AuditReport>& CCCPage::latestAudit() const
{
    return m_reads->latestAudit();
}

double CCCPage::bottomMargin(double composerHeight)
{
    return composerHeight > 0 ? composerHeight + 40 : 160;
}

QCoro::Task<void> CCCPage::restartOnboarding()
{
    QPointer<CCCPage> self(this);
    const std::optional<bool> confirmed = co_await showElegantConfirm(
        this, QStringLiteral("Restart Onboarding"), QStringLiteral("Restart"),
        {QStringLiteral("This will restart onboarding from the beginning. All insights the system "
                        "has built about you (introduction, research, narrative, news "
                        "preferences) will be replaced with new data."),
         nullptr, QStringLiteral("Cancel"), true});
    if (!self || confirmed != true || !m_env.resetOnboarding) {
        co_return;
    }
    try {
        auto reset = m_env.resetOnboarding;
        // Named before it is awaited: the compiler destroys a lambda written inside the awaited
        // expression twice.
        auto restarting = withElegantLoading(this, QStringLiteral("Restarting onboarding..."),
                                             [reset] { return reset(); });
        co_await std::move(restarting);
        if (self) {
            LandingParts::go(QStringLiteral("/onboarding"));
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(self, QStringLiteral("Failed to restart onboarding"),
                      friendlyErrorMessage(error));
        }
    }
}

QCoro::Task<void> CCCPage::signOut()
{
    QPointer<CCCPage> self(this);
    const std::optional<bool> confirmed = co_await showElegantConfirm(
        this, QStringLiteral("Logout"), QStringLiteral("Logout"),
        {QStringLiteral("Are you sure you want to logout?"), nullptr, QStringLiteral("Cancel")});
    if (!self || confirmed != true || !m_env.signOut) {
        co_return;
    }
    auto signOutFn = m_env.signOut;
    co_await signOutFn(QStringLiteral("user_manual_ccc"));
    if (self) {
        LandingParts::go(QStringLiteral("/login"));
    }
}

NavigationContext CCCPage::navigation() const
{
    return LandingParts::navigationOf(this, m_navigation);
}

void CCCPage::goHome()
{
    LandingParts::go(RoleBasedNavigation::getHomeRouteSync(navigation()));
}

QList<ElegantListRow> CCCPage::rightNowRows() const
{
    QList<ElegantListRow> rows;
    const MenuCountsBus& bus = MenuCountsBus::instance();
    if (!bus.isLoaded()) {
        return rows;
    }
    for (const Counter& counter : kCounters) {
        const qint64 count = bus.counts().fields().*counter.count;
        if (count <= 0) {
            continue;
        }
        ElegantListRow row = pushRow(icon(counter.icon),
                                     QString::number(count) + QString::fromLatin1(counter.suffix),
                                     QString::fromLatin1(counter.route));
        if (counter.dot) {
            row.showDot = true;
            row.dotColor = AppTheme::tokens(this).*counter.dot;
        }
        rows.append(std::move(row));
    }
    return rows;
}

QList<ElegantListRow> CCCPage::platformRows()
{
    QList<ElegantListRow> rows;
    QPointer<CCCPage> self(this);
    for (const Platform& platform : kPlatforms) {
        const QString id = QString::fromLatin1(platform.id);
        const QString label = QString::fromLatin1(platform.label);
        const QString route = id.isEmpty() ? QStringLiteral("/analytics")
                                           : QStringLiteral("/analytics?platform=") + id;
        ElegantListRow row = pushRow(icon(platform.icon), label, route);
        if (!id.isEmpty() && !m_reads->connectedPlatforms().contains(id)) {
            row.showDot = true;
            row.onTap = [self, label] {
                if (!self) {
                    return;
                }
                showToast(self, QStringLiteral("Not connected"),
                          QStringLiteral("Connect your ") + label +
                              QStringLiteral(" account to see analytics."),
                          ToastVariant::warning, std::chrono::seconds(4),
                          {{QStringLiteral("Connect"),
                            [] { LandingParts::push(QStringLiteral("/settings/accounts")); }}});
            };
        }
        rows.append(std::move(row));
    }
    return rows;
}

QList<ElegantListRow> CCCPage::accountRows()
{
    QList<ElegantListRow> rows;
    rows.append(
        pushRow(icon("personalized"), QStringLiteral("Setup"), QStringLiteral("/setup-hub")));
    rows.append(pushRow(icon("account"), QStringLiteral("Connected Accounts"),
                        QStringLiteral("/settings/accounts")));
    const NavigationContext context = navigation();
    const MenuContext menuContext{context, this};
    for (const MenuSection& section :
         filterMenuSectionsByPermission(menuContext, settingsMenuSections())) {
        if (section.title == QStringLiteral("ACCOUNT")) {
            rows.append(
                LandingParts::menuRows(section, MenuCountsBus::instance().counts(), menuContext));
        }
    }
    QPointer<CCCPage> self(this);
    if (!PermissionUtils::isTeamMember(context)) {
        rows.append(
            {icon("check"), QStringLiteral("Onboarding"), nullptr, false, std::nullopt, [self] {
                 if (self) {
                     AsyncErrors::detach(self->restartOnboarding());
                 }
             }});
    }
    rows.append(pushRow(icon("delete"), QStringLiteral("Delete Account"),
                        QStringLiteral("/delete-account")));
    rows.append({icon("logout"), QStringLiteral("Logout"), nullptr, false, std::nullopt, [self] {
                     if (self) {
                         AsyncErrors::detach(self->signOut());
                     }
                 }});
    return rows;
}

QWidget* CCCPage::buildAuditBlock() const
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("auditBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        LandingParts::sectionTitle(QStringLiteral("AUDIT & COMPETITIVE INTELLIGENCE")));
    auto* card =
        new DecoratedTapSurface(Qt::Vertical, QMarginsF(16, 16, 16, 16), [](const QWidget* w) {
            return AppTheme::cleanCardDecorationThemed(
                w, {std::nullopt, std::nullopt, 6, std::nullopt});
        });
    card->setObjectName(QStringLiteral("auditCard"));
    column->addWidget(card);
    if (m_reads->isAuditLoading()) {
        const auto muted = [](double width, double height) {
            auto* bar = new DecoratedTapSurface(Qt::Vertical, {}, [](const QWidget* w) {
                BoxDecoration decoration;
                decoration.fill = AppTheme::shimmerBg(w);
                decoration.radius = CornerRadii::all(4);
                return decoration;
            });
            bar->setFixedHeight(qRound(height));
            if (width > 0) {
                bar->setFixedWidth(qRound(width));
            }
            return bar;
        };
        card->box()->addWidget(muted(100, 10));
        card->box()->addSpacing(10);
        card->box()->addWidget(muted(0, 32));
        card->setAccessibleName(tr("Loading the latest audit"));
        return block;
    }
    card->setRadius(CornerRadii::all(6));
    card->setOnTap([] { LandingParts::push(QStringLiteral("/audit")); });
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* tile = new DecoratedTapSurface(Qt::Vertical, QMarginsF(8, 8, 8, 8), [](const QWidget* w) {
        BoxDecoration decoration;
        decoration.fill = AppTheme::accentBgTint(w, AppTheme::tokens(w).accent);
        decoration.radius = CornerRadii::all(8);
        return decoration;
    });
    tile->box()->addWidget(new AssetIconView(icon("audit"), 20, [](const QWidget* w) {
        return AppTheme::accentAdapted(w, AppTheme::tokens(w).accent);
    }));
    row->addWidget(tile, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    const std::optional<AuditReport>& audit = m_reads->latestAudit();
    const QString title = audit ? QStringLiteral("Latest Audit") : QStringLiteral("No audits yet");
    auto* titleLabel = new StyledTextLabel(title, AppTheme::labelLarge);
    titleLabel->setObjectName(QStringLiteral("auditTitle"));
    lines->addWidget(titleLabel);
    auto* subtitle = new StyledTextLabel(
        audit ? audit->dateRangeLabel() : QStringLiteral("Generate your first intelligence audit"),
        AppTheme::bodySmall, secondary());
    subtitle->setObjectName(QStringLiteral("auditSubtitle"));
    lines->addWidget(subtitle);
    row->addLayout(lines, 1);
    if (audit) {
        for (const QString& platform : audit->platforms().mid(0, 2)) {
            auto* chip = new TintedBadge(platform.toLower(), AppTheme::caption, secondary());
            chip->setObjectName(QStringLiteral("auditPlatform"));
            chip->setAccessibleName(platform.toLower());
            row->addWidget(chip, 0, Qt::AlignVCenter);
        }
    }
    row->addWidget(new LineIconView(AppIcons::chevronRight, 18, secondary()), 0, Qt::AlignVCenter);
    card->box()->addLayout(row);
    if (audit) {
        if (const auto summary = audit->displaySummary()) {
            card->box()->addSpacing(10);
            auto* text = new StyledTextLabel(*summary, AppTheme::bodySmall, secondary());
            text->setObjectName(QStringLiteral("auditSummary"));
            text->setMaxLines(2);
            card->box()->addWidget(text);
        }
    }
    card->setAccessibleName(title);
    return block;
}

void CCCPage::rebuild()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("cccContent"));
    auto* column = new QVBoxLayout(content);
    const auto& metrics = FloatingComposerMetrics::instance();
    column->setContentsMargins(16, 16, 16, qRound(bottomMargin(metrics.composerHeight())));
    // The foot follows the composer's live height.
    connect(&metrics, &FloatingComposerMetrics::composerHeightChanged, content,
            [column](double height) {
                QMargins margins = column->contentsMargins();
                margins.setBottom(qRound(bottomMargin(height)));
                column->setContentsMargins(margins);
            });
    column->setSpacing(0);
    const NavigationContext context = navigation();
    const bool member = PermissionUtils::isTeamMember(context);
    if (member) {
        auto* banner =
            new ActingBanner(m_navigation.teamContext, m_env.userId ? m_env.userId() : QString());
        column->addWidget(banner);
        if (banner->isHidden()) {
            column->addWidget(new ScaledGap(16));
        }
    }
    const QList<ElegantListRow> now = rightNowRows();
    if (!now.isEmpty()) {
        column->addWidget(new ElegantListSectionCard(QStringLiteral("RIGHT NOW"), now));
        column->addWidget(new ScaledGap(24));
    }

    QList<QWidget*> sections;
    const MenuContext menuContext{context, this};
    const MenuCounts& counts = MenuCountsBus::instance().counts();
    const bool analyticsAllowed =
        !member || PermissionUtils::hasPermission(context, QStringLiteral("analytics_access"));
    for (const MenuSection& section :
         filterMenuSectionsByPermission(menuContext, commandCenterMenuSections())) {
        sections.append(new ElegantListSectionCard(
            section.title, LandingParts::menuRows(section, counts, menuContext)));
        if (section.title == QStringLiteral("ANALYTICS") && analyticsAllowed) {
            sections.append(new ElegantListSectionCard(QStringLiteral("ANALYTICS BY PLATFORM"),
                                                       platformRows()));
            sections.append(buildAuditBlock());
        }
    }
    sections.append(new ElegantListSectionCard(QStringLiteral("ACCOUNT"), accountRows()));
    QPointer<CCCPage> self(this);
    const LandingParts::MenuOverride copySheet = [self](const MenuItem& item) {
        if (item.route != QStringLiteral("/settings/diagnostics/copy")) {
            return false;
        }
        if (self) {
            self->m_env.openCopySheet(self);
        }
        return true;
    };
    for (const MenuSection& section :
         filterMenuSectionsByPermission(menuContext, settingsMenuSections())) {
        if (section.title == QStringLiteral("ACCOUNT")) {
            continue;
        }
        sections.append(new ElegantListSectionCard(
            section.title, LandingParts::menuRows(section, counts, menuContext, copySheet)));
    }
    LandingParts::addSections(column, sections, 24);
    column->addWidget(new ScaledGap(32));
    column->addWidget(new BrandFooter, 0, Qt::AlignHCenter);
    column->addWidget(new ScaledGap(16));
    column->addStretch(1);
    LandingParts::setContent(m_scroll, content);
    m_content = content;
}
