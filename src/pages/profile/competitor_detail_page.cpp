#include "pages/profile/competitor_detail_page.h"

#include "pages/landing/leader/landing_parts.h"
#include "pages/profile/widgets/competitor_avatar.h"
#include "state/router_state.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/competitor_colours.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "utils/competitor_text.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/json_read.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

QColor detailAccentOf(const QWidget* w, const QString& platform)
{
    return AppTheme::accentAdapted(
        w, QColor::fromRgba(CompetitorColours::platformAccent(platform, true)));
}

QWidget* detailGlyph(const QString& platform, double tileSide, double tileRadius)
{
    auto* tile =
        new DecoratedTapSurface(Qt::Vertical, {}, [platform, tileRadius](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = AppTheme::withOpacity(detailAccentOf(w, platform), 0.10);
            decoration.radius = CornerRadii::all(tileRadius);
            return decoration;
        });
    tile->setFixedSize(qRound(tileSide), qRound(tileSide));
    const auto color = [platform](const QWidget* w) { return detailAccentOf(w, platform); };
    const QString key = platform.toUpper();
    QWidget* glyph = nullptr;
    if (const std::optional<QString> asset = providerIconAsset(platform.toLower())) {
        glyph = new AssetIconView(*asset, 14, color);
    } else {
        glyph = new LineIconView(
            key == QLatin1String("NEWS") ? AppIcons::newspaper : AppIcons::globe, 14, color);
    }
    tile->box()->addWidget(glyph, 0, Qt::AlignCenter);
    return tile;
}

QWidget* detailHairlines(const QList<QWidget*>& rows)
{
    auto* card = new DecoratedTapSurface(Qt::Vertical, {}, [](const QWidget* w) {
        BoxDecoration decoration;
        decoration.fill = AppTheme::bgCard(w);
        decoration.radius = CornerRadii::all(8);
        decoration.borderColor = AppTheme::bdrNeutral(w);
        decoration.borderWidth = 0.5;
        return decoration;
    });
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto* inset = new QWidget;
            auto* line = new QHBoxLayout(inset);
            line->setContentsMargins(16, 0, 16, 0);
            auto* hair = new DecoratedTapSurface(Qt::Vertical, {}, [](const QWidget* w) {
                BoxDecoration decoration;
                decoration.fill = AppTheme::withOpacity(AppTheme::txtPrimary(w), 0.15);
                return decoration;
            });
            hair->setFixedHeight(1);
            line->addWidget(hair);
            card->box()->addWidget(inset);
        }
        card->box()->addWidget(rows.at(i));
    }
    return card;
}

StyledTextLabel::ColorSource detailTertiary()
{
    return [](const QWidget* w) { return AppTheme::txtTertiary(w); };
}

StyledTextLabel::ColorSource detailSecondary()
{
    return [](const QWidget* w) { return AppTheme::txtSecondary(w); };
}

// The loading body: a 32-pixel progress ring in the middle.
QWidget* loadingBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("detailLoading"));
    auto* column = new QVBoxLayout(body);
    auto* loader = new CircularLoader;
    loader->setFixedSize(32, 32);
    column->addWidget(loader, 0, Qt::AlignCenter);
    return body;
}

// The failed load: the mark, the message and "Try again", a third of the way down.
QWidget* errorBody(const QString& message, std::function<void()> retry)
{
    auto* card = new StateCard({.icon = AppIcons::circleExclamationPoint,
                                .message = message,
                                .actionLabel = QStringLiteral("Try again"),
                                .action = std::move(retry),
                                .actionName = QStringLiteral("detailRetry")},
                               StateCardStyles::competitorError);
    card->setObjectName(QStringLiteral("detailError"));
    return card;
}

} // namespace

CompetitorDetailPage::CompetitorDetailPage(const RouterState& state, Environment environment,
                                           ScreenContextRegistrar::Lookup lookup, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_openExternal(std::move(environment.openExternal))
{
    setObjectName(QStringLiteral("CompetitorDetailPage"));
    m_frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("Competitor"),
         .showBack = true,
         .states = {.loading = [] { return loadingBody(); },
                    .error = [](const QString& message, std::function<void()> retry) -> QWidget* {
                        return errorBody(message, std::move(retry));
                    },
                    .content = [this]() -> QWidget* {
                        auto* scroll = LandingParts::scrollArea();
                        LandingParts::setContent(scroll, buildContent(*detail()));
                        return scroll;
                    }}});
    PhaseSource phases;
    phases.phase = [this] {
        if (isLoading()) {
            return PageStates::Phase::loading;
        }
        return error() || !detail() ? PageStates::Phase::error : PageStates::Phase::content;
    };
    phases.errorText = [this] { return error().value_or(QStringLiteral("Something went wrong")); };
    phases.retry = [this] { AsyncErrors::detach(load()); };
    phases.rebuildContent = true;
    phases.changed = [this] {
        m_frame->setTitle(detail() && !isLoading() && !error() ? detail()->person.name
                                                               : QStringLiteral("Competitor"));
    };
    m_frame->bind(m_controller.get(), std::move(phases));
    SingleEntityScreenContext::SerializeEntity entity = [this]() -> std::optional<JsonObject> {
        if (!detail()) {
            return std::nullopt;
        }
        return serialize(*detail());
    };
    if (lookup) {
        m_screenContext = std::make_unique<SingleEntityScreenContext>(
            this, std::move(lookup), state.path, QString::fromLatin1(kSourceId), std::move(entity));
    } else {
        m_screenContext = std::make_unique<SingleEntityScreenContext>(
            this, state, QString::fromLatin1(kSourceId), std::move(entity));
    }
    m_frame->refresh();
    AsyncErrors::detach(load());
}

CompetitorDetailPage::~CompetitorDetailPage()
{
    // The controller goes before the frame: its last changes reach no frame.
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

QCoro::Task<void> CompetitorDetailPage::load()
{
    return m_controller->load();
}

void CompetitorDetailPage::setFilter(const QString& platform)
{
    m_filter = platform;
    m_frame->refresh();
}

QStringList CompetitorDetailPage::availablePlatforms(const CompetitorDetail& detail)
{
    QStringList platforms{QStringLiteral("ALL")};
    for (const CompetitorActivityItem& item : detail.activity) {
        const QString platform = item.platform.toUpper();
        if (!platforms.contains(platform)) {
            platforms.append(platform);
        }
    }
    return platforms;
}

QList<CompetitorActivityItem> CompetitorDetailPage::filteredActivity(const CompetitorDetail& detail,
                                                                     const QString& filter)
{
    if (filter == QLatin1String("ALL")) {
        return detail.activity;
    }
    QList<CompetitorActivityItem> items;
    for (const CompetitorActivityItem& item : detail.activity) {
        if (item.platform.toUpper() == filter) {
            items.append(item);
        }
    }
    return items;
}

JsonObject CompetitorDetailPage::serialize(const CompetitorDetail& detail)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(detail.person.competitorUserId);
    json["name"] = JsonWrite::text(detail.person.name);
    nlohmann::ordered_json platforms = nlohmann::ordered_json::array();
    QStringList seen;
    for (const CompetitorAccount& account : detail.person.accounts) {
        const QString platform = account.platform.toUpper();
        if (!seen.contains(platform)) {
            seen.append(platform);
            platforms.push_back(JsonWrite::text(platform));
        }
    }
    json["platforms"] = std::move(platforms);
    json["trackedAccountCount"] = detail.person.accounts.size();
    json["recentActivityCount"] = detail.activity.size();
    json["activityWindowHours"] = detail.activityWindowHours;
    return JsonObject(std::move(json));
}

bool CompetitorDetailPage::openLink(const QString& url,
                                    const std::function<bool(const QUrl&)>& openExternal)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        consolePrint(lcUi(),
                     QStringLiteral("[CompetitorDetailPage] refused to open a link that is not "
                                    "http or https"));
        return false;
    }
    return openExternal && openExternal(parsed);
}

QWidget* CompetitorDetailPage::buildContent(const CompetitorDetail& detail)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("detailContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    const CompetitorPerson& person = detail.person;
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(new CompetitorAvatar(CompetitorText::initials(person.name), 56, 8, 18));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    auto* name = new StyledTextLabel(person.name, TextStyles::headlineMedium);
    name->setWordWrap(false);
    lines->addWidget(name);
    auto* counts = new StyledTextLabel(
        CompetitorText::counted(person.accounts.size(), QStringLiteral("channel")) +
            QStringLiteral(" tracked across ") +
            CompetitorText::counted(person.platforms().size(), QStringLiteral("platform")),
        TextStyles::rowSubtitle, detailSecondary());
    counts->setObjectName(QStringLiteral("detailCounts"));
    lines->addWidget(counts);
    for (const CompetitorAccount& account : person.accounts) {
        if (account.label && !account.label->isEmpty()) {
            lines->addWidget(
                new StyledTextLabel(*account.label, TextStyles::rowSubtitle, detailTertiary()));
            break;
        }
    }
    header->addLayout(lines, 1);
    column->addLayout(header);
    column->addSpacing(20);
    column->addWidget(buildAccounts(detail));
    column->addSpacing(24);

    auto* analytics =
        new DecoratedTapSurface(Qt::Vertical, QMarginsF(20, 18, 20, 18), [](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = AppTheme::withOpacity(AppTheme::txtPrimary(w), 0.03);
            decoration.radius = CornerRadii::all(8);
            decoration.borderColor = AppTheme::bdrNeutral(w);
            decoration.borderWidth = 0.5;
            return decoration;
        });
    analytics->setObjectName(QStringLiteral("analyticsPlaceholder"));
    auto* analyticsTop = new QHBoxLayout;
    analyticsTop->addWidget(new LineIconView(AppIcons::trendingUp, 18, detailSecondary()));
    analyticsTop->addSpacing(8);
    analyticsTop->addWidget(
        new StyledTextLabel(QStringLiteral("Follower growth \u2014 coming soon"),
                            TextStyles::rowTitle),
        1);
    analytics->box()->addLayout(analyticsTop);
    analytics->box()->addSpacing(6);
    analytics->box()->addWidget(new StyledTextLabel(
        QStringLiteral("We'll plot competitor follower counts over time once the collection "
                       "pipeline ships. Activity feed below works today."),
        TextStyles::rowSubtitle, detailSecondary()));
    column->addWidget(analytics);
    column->addSpacing(24);
    column->addWidget(buildActivity(detail));
    column->addStretch(1);
    return content;
}

QWidget* CompetitorDetailPage::buildAccounts(const CompetitorDetail& detail)
{
    QList<QWidget*> rows;
    for (const CompetitorAccount& account : detail.person.accounts) {
        const QString url = CompetitorText::externalUrl(account.platform, account.platformHandle);
        auto* row = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(16, 12, 16, 12),
                                            [](const QWidget*) { return BoxDecoration{}; });
        row->setObjectName(QStringLiteral("accountRow"));
        row->box()->addWidget(detailGlyph(account.platform, 32, 6));
        row->box()->addSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        const QString title =
            account.displayName && !account.displayName->isEmpty()
                ? *account.displayName
                : (account.platformUsername && !account.platformUsername->isEmpty()
                       ? *account.platformUsername
                       : account.platformHandle);
        auto* titleLabel = new StyledTextLabel(title, TextStyles::rowTitle);
        titleLabel->setWordWrap(false);
        texts->addWidget(titleLabel);
        texts->addWidget(new StyledTextLabel(
            CompetitorText::platformLabel(account.platform) + QStringLiteral(" \u00B7 @") +
                CompetitorText::displayHandle(account.platformHandle),
            TextStyles::rowSubtitle, detailSecondary()));
        row->box()->addLayout(texts, 1);
        row->setAccessibleName(title);
        if (!url.isEmpty()) {
            row->box()->addWidget(new LineIconView(AppIcons::externalLink, 16, detailTertiary()));
            row->setOnTap([this, url] { (void)openLink(url, m_openExternal); });
        }
        rows.append(row);
    }
    QWidget* card = detailHairlines(rows);
    card->setObjectName(QStringLiteral("accountsStrip"));
    return card;
}

QWidget* CompetitorDetailPage::buildActivity(const CompetitorDetail& detail)
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("activitySection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const qint64 days = CompetitorText::windowDays(detail.activityWindowHours);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(
        new StyledTextLabel(QStringLiteral("Recent activity"), TextStyles::cardHeading), 0,
        Qt::AlignBottom);
    auto* window = new StyledTextLabel(QStringLiteral("\u00B7 last ") +
                                           CompetitorText::counted(days, QStringLiteral("day")),
                                       TextStyles::rowSubtitle, detailSecondary());
    window->setObjectName(QStringLiteral("activityWindow"));
    heading->addWidget(window, 0, Qt::AlignBottom);
    heading->addStretch(1);
    column->addLayout(heading);
    column->addSpacing(12);

    const QStringList platforms = availablePlatforms(detail);
    if (platforms.size() > 1) {
        QPointer<CompetitorDetailPage> self(this);
        const auto choose = [self](const QVariant& value) {
            if (self && value.isValid()) {
                self->setFilter(value.toString());
            }
        };
        if (platforms.size() <= 4) {
            QList<ElegantSegmentedOption> options;
            for (const QString& platform : platforms) {
                options.append({platform, CompetitorText::filterLabel(platform)});
            }
            auto* segmented = new ElegantSegmentedControl(options, m_filter);
            segmented->setObjectName(QStringLiteral("activityFilter"));
            segmented->setAccessibleName(QStringLiteral("Platform filter"));
            connect(segmented, &ElegantSegmentedControl::changed, this, choose);
            column->addWidget(segmented, 0, Qt::AlignLeft);
        } else {
            QList<ElegantSelectOption> options;
            for (const QString& platform : platforms) {
                options.append({platform, CompetitorText::filterLabel(platform)});
            }
            auto* select = new ElegantSelect(options, m_filter);
            select->setObjectName(QStringLiteral("activityFilter"));
            select->setAccessibleName(QStringLiteral("Platform filter"));
            select->setPlaceholder(QStringLiteral("Select"));
            select->setMenuWidth(240);
            select->setFixedWidth(240);
            connect(select, &ElegantSelect::changed, this, choose);
            column->addWidget(select, 0, Qt::AlignLeft);
        }
        column->addSpacing(12);
    }

    const QList<CompetitorActivityItem> items = filteredActivity(detail, m_filter);
    if (items.isEmpty()) {
        auto* empty =
            new DecoratedTapSurface(Qt::Vertical, QMarginsF(20, 24, 20, 24), [](const QWidget* w) {
                BoxDecoration decoration;
                decoration.fill = AppTheme::withOpacity(AppTheme::txtPrimary(w), 0.03);
                decoration.radius = CornerRadii::all(8);
                return decoration;
            });
        empty->setObjectName(QStringLiteral("emptyActivity"));
        empty->box()->addWidget(new LineIconView(AppIcons::clock, 28, detailTertiary()), 0,
                                Qt::AlignHCenter);
        empty->box()->addSpacing(8);
        auto* text = new StyledTextLabel(
            detail.activity.isEmpty()
                ? QStringLiteral("No activity from this competitor in the last %1 days.").arg(days)
                : QStringLiteral("No activity matches the current filter."),
            TextStyles::bodySmall, detailSecondary());
        text->setObjectName(QStringLiteral("emptyActivityText"));
        text->setAlignment(Qt::AlignHCenter);
        empty->box()->addWidget(text);
        column->addWidget(empty);
        return section;
    }
    QList<QWidget*> rows;
    const Timestamp now = Timestamp::now();
    for (const CompetitorActivityItem& item : items) {
        auto* row = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(16, 12, 16, 12),
                                            [](const QWidget*) { return BoxDecoration{}; });
        row->setObjectName(QStringLiteral("activityRow"));
        row->setAccessibleName(item.title);
        row->box()->addWidget(detailGlyph(item.platform, 24, 4), 0, Qt::AlignTop);
        row->box()->addSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* title = new StyledTextLabel(item.title, TextStyles::bodyMedium);
        title->setMaxLines(2);
        texts->addWidget(title);
        auto* meta = new StyledTextLabel(CompetitorText::sourceLabel(item.source) +
                                             QStringLiteral(" \u00B7 ") +
                                             CompetitorText::activityAge(item.createdAt, now),
                                         TextStyles::caption, detailTertiary());
        meta->setObjectName(QStringLiteral("activityMeta"));
        texts->addWidget(meta);
        row->box()->addLayout(texts, 1);
        if (item.sourceUrl && !item.sourceUrl->isEmpty()) {
            const QString url = *item.sourceUrl;
            row->box()->addWidget(new LineIconView(AppIcons::externalLink, 14, detailTertiary()), 0,
                                  Qt::AlignTop);
            row->setOnTap([this, url] { (void)openLink(url, m_openExternal); });
        }
        rows.append(row);
    }
    column->addWidget(detailHairlines(rows));
    return section;
}
