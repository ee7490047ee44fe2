#include "pages/social/social_analytics_page.h"

#include "models/screen_snapshot.h"
#include "models/screen_snapshot_module.h"
#include "state/social/social_analytics_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/provider_icons.h"
#include "theme/social_colours.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/themed_scroll_bar.h"
#include "utils/async_errors.h"
#include "utils/format_utils.h"
#include "widgets/home_v2/chart_curve.h"
#include "widgets/social/social_parts.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QRgb kAnalyticsIndigo = SocialColours::kIndigo;

QColor analyticsColour(QRgb rgb, double alpha = 1)
{
    QColor colour = QColor::fromRgba(rgb);
    colour.setAlphaF(alpha);
    return colour;
}

// The platform's mark: the shared icon asset tinted, else the globe.
QWidget* analyticsGlyph(const QString& platform, double size, QColor colour)
{
    const std::optional<QString> asset =
        providerIconAsset(SocialAnalyticsRules::glyphKey(platform));
    if (asset) {
        return new AssetIconView(*asset, size, SocialParts::fixed(colour));
    }
    return new LineIconView(AppIcons::globe, size, SocialParts::fixed(colour));
}

// A small tile filled with a colour at low alpha, holding a widget centred.
QWidget* analyticsTile(QWidget* child, double side, double radius, QColor fill)
{
    class Tile final : public QWidget {
    public:
        Tile(double radius, QColor fill)
            : m_radius(radius)
            , m_fill(std::move(fill))
        {
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_fill);
            painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        }

    private:
        double m_radius;
        QColor m_fill;
    };
    auto* tile = new Tile(radius, std::move(fill));
    tile->setFixedSize(int(side), int(side));
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, Qt::AlignCenter);
    return tile;
}

QWidget* analyticsCleanCard(int padding)
{
    auto* card = new SocialCardSurface(12);
    card->setPadding(QMarginsF(padding, padding, padding, padding));
    return card;
}

QWidget* analyticsMetricCard(const AppIcon& icon, QRgb colour, const QString& label,
                             const QString& value)
{
    auto* card = analyticsCleanCard(12);
    card->setObjectName(u"AnalyticsMetricCard"_s);
    card->setAccessibleName(label + u": "_s + value);
    auto* column = new QVBoxLayout(card);
    column->setSpacing(0);
    column->addWidget(
        analyticsTile(new LineIconView(icon, 16, SocialParts::fixed(analyticsColour(colour))), 32,
                      8, analyticsColour(colour, 0.1)),
        0, Qt::AlignLeft);
    column->addSpacing(8);
    column->addWidget(SocialParts::text(label, TextStyles::caption, AppTheme::txtSecondary, true));
    column->addSpacing(2);
    auto* shown =
        SocialParts::text(value, TextStyles::sheetHeading.withSize(18), AppTheme::txtPrimary, true);
    shown->setObjectName(u"metricValue"_s);
    column->addWidget(shown);
    column->addStretch(1);
    return card;
}

// The follower growth of the charted accounts: one line each (sharing x by position in its own
// history), horizontal grid lines, the two axes and the legend below.
class AnalyticsFollowerChart final : public QWidget {
public:
    static constexpr int kChangeMs = 150;

    // With `from` (what the chart showed before), the lines and the scale move from there to
    // the new figures over kChangeMs, linear.
    AnalyticsFollowerChart(QList<PlatformMetricData> candidates,
                           const std::optional<SocialAnalyticsRules::ChartFrame>& from)
        : m_candidates(std::move(candidates))
        , m_to(SocialAnalyticsRules::chartFrame(m_candidates))
        , m_from(from.value_or(m_to))
    {
        setObjectName(u"followerChart"_s);
        if (from) {
            m_change = new QVariantAnimation(this);
            m_change->setObjectName(u"followerChartChange"_s);
            m_progress = 0;
            connect(m_change, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant& value) {
                        m_progress = value.toDouble();
                        update();
                    });
            Motion::run(m_change, 0.0, 1.0, kChangeMs, QEasingCurve::Linear);
        }
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        const std::optional<int> reference = SocialAnalyticsRules::referenceIndex(m_candidates);
        if (reference) {
            m_reference = m_candidates.at(*reference).followerHistory;
        }
        QStringList names;
        for (const PlatformMetricData& account : m_candidates) {
            names.append(account.displayName());
        }
        setAccessibleName(u"Follower Growth: "_s + names.join(u", "_s));
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return kPlot + 12 + legendRows(width) * 16;
    }
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }
    [[nodiscard]] QStringList legend() const
    {
        QStringList names;
        for (const PlatformMetricData& account : m_candidates) {
            names.append(account.displayName());
        }
        return names;
    }

    // What the chart draws now: on its way from the earlier figures while it changes.
    [[nodiscard]] SocialAnalyticsRules::ChartFrame shown() const
    {
        return SocialAnalyticsRules::blendFrames(m_from, m_to, m_progress);
    }
    [[nodiscard]] const SocialAnalyticsRules::ChartFrame& target() const { return m_to; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int n = int(m_reference.size());
        const QRectF plot(42, 4, width() - 46, kPlot - 28);
        const SocialAnalyticsRules::ChartFrame shown = this->shown();
        const double top = std::max(shown.top, 1.0);
        const double interval = top / 4;
        QFont small = font();
        small.setPixelSize(10);
        painter.setFont(small);
        for (int k = 0; k <= 4; ++k) {
            const double v = k * interval;
            const double y = plot.bottom() - v / top * plot.height();
            painter.setPen(QPen(AppTheme::bdrLight(this), 0.5));
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            painter.setPen(AppTheme::txtTertiary(this));
            painter.drawText(QRectF(0, y - 7, 38, 14), Qt::AlignRight | Qt::AlignVCenter,
                             SocialAnalyticsRules::axisLabel(v));
        }
        const double span = std::max(1, n - 1);
        const int step = SocialAnalyticsRules::bottomLabelStep(n);
        small.setPixelSize(9);
        painter.setFont(small);
        for (int i = 0; i < n; i += step) {
            const double x = plot.left() + i / span * plot.width();
            painter.drawText(QRectF(x - 30, plot.bottom() + 6, 60, 14), Qt::AlignCenter,
                             SocialAnalyticsRules::bottomLabel(i, m_reference));
        }
        for (int index = 0; index < m_candidates.size(); ++index) {
            const PlatformMetricData& account = m_candidates.at(index);
            const QList<double>& values = shown.lines.at(index);
            QList<QPointF> points;
            for (int i = 0; i < values.size(); ++i) {
                points.append({plot.left() + i / span * plot.width(),
                               plot.bottom() - values.at(i) / top * plot.height()});
            }
            const QColor colour = analyticsColour(SocialColours::platformColor(account.platform));
            const QPainterPath line = smoothChartPath(points, 0.35);
            QPainterPath area = line;
            area.lineTo(points.last().x(), plot.bottom());
            area.lineTo(points.first().x(), plot.bottom());
            area.closeSubpath();
            QColor fill = colour;
            fill.setAlphaF(0.05);
            painter.fillPath(area, fill);
            painter.setPen(QPen(colour, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(line);
        }
        // The legend: a dot and the name, wrapping.
        QFont legendFont = font();
        legendFont.setPixelSize(11);
        painter.setFont(legendFont);
        const QFontMetrics metrics(legendFont);
        double x = 0;
        double y = kPlot + 12;
        for (const PlatformMetricData& account : m_candidates) {
            const QString name = account.displayName();
            const double entry = 14 + metrics.horizontalAdvance(name);
            if (x > 0 && x + entry > width()) {
                x = 0;
                y += 16;
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(analyticsColour(SocialColours::platformColor(account.platform)));
            painter.drawEllipse(QRectF(x, y + 2, 10, 10));
            painter.setPen(AppTheme::txtSecondary(this));
            painter.drawText(QPointF(x + 14, y + metrics.ascent()), name);
            x += entry + 12;
        }
    }

private:
    static constexpr int kPlot = 200;
    [[nodiscard]] int legendRows(int width) const
    {
        const QFont legendFont = [this] {
            QFont f = font();
            f.setPixelSize(11);
            return f;
        }();
        const QFontMetrics metrics(legendFont);
        int rows = m_candidates.isEmpty() ? 0 : 1;
        double x = 0;
        for (const PlatformMetricData& account : m_candidates) {
            const double entry = 14 + metrics.horizontalAdvance(account.displayName());
            if (x > 0 && x + entry > width) {
                x = 0;
                ++rows;
            }
            x += entry + 12;
        }
        return rows;
    }

    QList<PlatformMetricData> m_candidates;
    QList<FollowerDataPoint> m_reference;
    SocialAnalyticsRules::ChartFrame m_to;
    SocialAnalyticsRules::ChartFrame m_from;
    double m_progress = 1;
    QVariantAnimation* m_change = nullptr;
};

QWidget* analyticsAccountCard(const PlatformMetricData& account)
{
    auto* card = analyticsCleanCard(12);
    card->setObjectName(u"analyticsAccountCard"_s);
    card->setFixedSize(170, 140);
    const QColor colour = analyticsColour(SocialColours::platformColor(account.platform));
    card->setAccessibleName(account.displayName());
    auto* column = new QVBoxLayout(card);
    column->setSpacing(2);
    column->addWidget(SocialParts::text(account.displayName(), TextStyles::labelEmphasis,
                                        SocialParts::fixed(colour), true));
    column->addStretch(1);
    const QList<std::pair<QString, QString>> stats{
        {u"Followers"_s, FormatUtils::formatCount(account.followers)},
        {u"Posts"_s, FormatUtils::formatCount(account.posts)},
        {u"Engagement"_s, SocialAnalyticsRules::accountEngagementText(account.engagementRate)},
    };
    for (const auto& [label, value] : stats) {
        auto* row = new QHBoxLayout;
        row->addWidget(SocialParts::text(label, TextStyles::statLine, AppTheme::txtSecondary, true),
                       1);
        row->addWidget(SocialParts::text(value, TextStyles::statLine.withWeight(500),
                                         AppTheme::txtPrimary, true));
        column->addLayout(row);
    }
    return card;
}

QWidget* analyticsCentredMessage(const AppIcon& icon, QColor colour, const QString& text, int gap)
{
    auto* box = new QWidget;
    box->setObjectName(u"analyticsMessage"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(48, 48, 48, 48);
    column->addStretch(1);
    column->addWidget(new LineIconView(icon, 48, SocialParts::fixed(std::move(colour))), 0,
                      Qt::AlignHCenter);
    column->addSpacing(gap);
    auto* label = SocialParts::text(text, TextStyles::bodyMedium, AppTheme::txtSecondary);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

// A range chip: filled indigo when chosen.
class AnalyticsRangeChip final : public InkTapSurface {
public:
    AnalyticsRangeChip(QString label, bool chosen, std::function<void()> onTap)
        : m_label(std::move(label))
        , m_chosen(chosen)
    {
        setRadius(CornerRadii::all(8));
        setAccessibleName(m_label);
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
        setFont(f);
        setFixedSize(QFontMetrics(f).horizontalAdvance(m_label) + 28, 28);
        setOnTap(std::move(onTap));
    }

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline, m_chosen ? analyticsColour(kAnalyticsIndigo)
                                           : AppTheme::bgSecondary(this));
        painter.setPen(
            QPen(m_chosen ? analyticsColour(kAnalyticsIndigo) : AppTheme::bdrLight(this), 0.5));
        painter.drawPath(outline);
        painter.setPen(m_chosen ? QColor(SocialColours::kOnMedia) : AppTheme::txtSecondary(this));
        painter.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    bool m_chosen;
};

void analyticsClear(QWidget* slot)
{
    while (QLayoutItem* item = slot->layout()->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
}

} // namespace

AnalyticsPage::AnalyticsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(environment.model))
    , m_env(std::move(environment))
{
    setObjectName(u"AnalyticsPage"_s);
    m_rangeSlot = new QWidget;
    new QVBoxLayout(m_rangeSlot);
    m_rangeSlot->layout()->setContentsMargins(0, 0, 0, 0);
    m_frame = ScreenFrame::install(
        this,
        {.title = u"SM Account Analytics"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"analytics"_s,
                 .title = u"SM analytics"_s,
                 .description = u"Followers, engagement, reach \u2014 how your accounts are doing "
                                u"over time."_s,
                 .eyebrow = u"What are your"_s,
                 .example = u"your Twitter following grew 12% this month; your top-performing "
                            u"tweet got 8K impressions."_s,
             },
         .showBack = true,
         .maxContentWidth = AppScaffold::kNoWidthLimit,
         .fullWidth = true,
         .header = m_rangeSlot,
         .states = {.loading =
                        [] {
                            auto* box = new QWidget;
                            box->setObjectName(u"analyticsSkeleton"_s);
                            auto* column = new QVBoxLayout(box);
                            column->setContentsMargins(16, 16, 16, 16);
                            column->setSpacing(16);
                            auto* grid = new QGridLayout;
                            grid->setSpacing(12);
                            for (int i = 0; i < 4; ++i) {
                                auto* card = analyticsCleanCard(12);
                                // A metric card: its icon's disc over the label and the
                                // value.
                                auto* cell = new QVBoxLayout(card);
                                cell->setSpacing(0);
                                auto* shapes =
                                    new SkeletonBlock({SkeletonShape::circle({0, 0, 32, 32}),
                                                       SkeletonShape::bar({0, 40, 80, 12}),
                                                       SkeletonShape::bar({0, 56, 60, 20})},
                                                      SkeletonStyles::shimmer, 76);
                                shapes->setAccessibleName(u"Loading"_s);
                                cell->addWidget(shapes);
                                grid->addWidget(card, i / 2, i % 2);
                            }
                            column->addLayout(grid);
                            column->addWidget(SocialParts::skeleton(0, 200, 16));
                            column->addStretch(1);
                            return box;
                        },
                    .empty =
                        [this] {
                            return analyticsCentredMessage(
                                AppIcons::barChart3, AppTheme::txtTertiary(this),
                                u"Connect social accounts to start tracking"_s, 16);
                        },
                    .error =
                        [this](const QString& message, std::function<void()>) {
                            return analyticsCentredMessage(AppIcons::circleExclamationPoint,
                                                           analyticsColour(SocialColours::kError),
                                                           message, 12);
                        },
                    .content = [this] { return buildSection(); }},
         // The social section pulls to refresh, whatever it shows (skeleton, content, empty,
         // error).
         .onRefresh = [model = QPointer<AnalyticsViewModel>(m_model.get())]() -> QCoro::Task<void> {
             if (model) {
                 return model->refresh();
             }
             return []() -> QCoro::Task<void> { co_return; }();
         }});
    AnalyticsViewModel* model = m_model.get();
    m_registrar = std::make_unique<ScreenContextRegistrar>(this, m_env.screenContext, m_env.path,
                                                           [this] { return snapshot(); });
    PhaseSource source;
    source.phase = [model] {
        return model->isLoading()                                     ? PageStates::Phase::loading
               : model->error()                                       ? PageStates::Phase::error
               : !model->summary() || model->summary()->hasNoTotals() ? PageStates::Phase::empty
                                                                      : PageStates::Phase::content;
    };
    source.errorText = [] { return u"Failed to load social analytics"_s; };
    // The figures are built anew from the data of every change; the range chips with them.
    source.rebuildContent = true;
    source.changed = [this] { syncRanges(); };
    m_frame->bind(model, std::move(source));
    model->loadTabIfNeeded();
    m_frame->refresh();
}

// The model goes before the page's children: the frame stops following it first.
AnalyticsPage::~AnalyticsPage()
{
    disconnect(m_model.get(), nullptr, this, nullptr);
}

std::optional<ScreenSnapshot> AnalyticsPage::snapshot() const
{
    ScreenSnapshotModule::Fields module;
    module.moduleId = u"analytics.social"_s;
    module.title = u"SM analytics"_s;
    module.itemCount = m_model->platforms().size();
    module.summary = SocialAnalyticsRules::snapshotSummary(m_model->summary());
    module.envelope = JsonObject(SocialAnalyticsRules::snapshotEnvelope(
        m_model->range(), m_model->summary(), m_model->platforms()));
    ScreenSnapshot::Fields fields;
    fields.source = u"analytics.social"_s;
    fields.capturedAt = Timestamp::nowUtc().toIso8601();
    fields.modules.append(ScreenSnapshotModule(std::move(module)));
    return ScreenSnapshot(std::move(fields));
}

void AnalyticsPage::chooseRange(TimeRange range)
{
    m_model->setTimeRange(range);
}

void AnalyticsPage::syncRanges()
{
    analyticsClear(m_rangeSlot);
    m_rangeSlot->layout()->addWidget(buildRanges());
}

QWidget* AnalyticsPage::buildRanges()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    QPointer<AnalyticsPage> self(this);
    for (TimeRange range : allTimeRanges()) {
        auto* chip =
            new AnalyticsRangeChip(timeRangeLabel(range), range == m_model->range(), [self, range] {
                if (self) {
                    self->chooseRange(range);
                }
            });
        chip->setObjectName(u"range_"_s + timeRangeLabel(range));
        layout->addWidget(chip);
    }
    layout->addStretch(1);
    return row;
}

QWidget* AnalyticsPage::buildSection()
{
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setObjectName(u"analyticsContent"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildContent());
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QWidget* AnalyticsPage::buildContent()
{
    const SocialMediaSummary summary = *m_model->summary();
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    grid->addWidget(analyticsMetricCard(AppIcons::users, SocialColours::kFollowers,
                                        u"Total Followers"_s,
                                        FormatUtils::formatCount(summary.totalFollowers)),
                    0, 0);
    grid->addWidget(analyticsMetricCard(
                        AppIcons::trendingUp, SocialColours::kEngagement, u"Avg Engagement"_s,
                        SocialAnalyticsRules::averageEngagementText(summary.averageEngagementRate)),
                    0, 1);
    grid->addWidget(analyticsMetricCard(AppIcons::fileText, kAnalyticsIndigo, u"Total Posts"_s,
                                        FormatUtils::formatCount(summary.totalPosts)),
                    1, 0);
    grid->addWidget(analyticsMetricCard(AppIcons::eye, SocialColours::kImpressions,
                                        u"Total Impressions"_s,
                                        FormatUtils::formatCount(summary.totalImpressions)),
                    1, 1);
    column->addLayout(grid);
    column->addSpacing(20);
    const QList<PlatformMetricData> candidates =
        SocialAnalyticsRules::chartCandidates(m_model->platforms());
    if (!candidates.isEmpty()) {
        auto* card = analyticsCleanCard(16);
        card->setObjectName(u"followerGrowth"_s);
        auto* box = new QVBoxLayout(card);
        box->setSpacing(0);
        box->addWidget(SocialParts::text(u"Follower Growth"_s, TextStyles::sheetHeading,
                                         AppTheme::txtPrimary, true));
        box->addSpacing(16);
        auto* chart = new AnalyticsFollowerChart(candidates, m_shownChart);
        m_shownChart = chart->target();
        box->addWidget(chart);
        column->addWidget(card);
    }
    column->addSpacing(20);
    const auto groups = SocialAnalyticsRules::platformGroups(m_model->platforms());
    if (!groups.isEmpty()) {
        column->addWidget(SocialParts::text(u"Account Analytics"_s, TextStyles::sheetHeading,
                                            AppTheme::txtPrimary, true));
        column->addSpacing(12);
        for (const auto& [platform, accounts] : groups) {
            const QColor colour = analyticsColour(SocialColours::platformColor(platform));
            auto* header = new QHBoxLayout;
            header->setSpacing(6);
            header->addWidget(
                analyticsTile(analyticsGlyph(platform, 12, colour), 20, 4,
                              analyticsColour(SocialColours::platformColor(platform), 0.1)));
            header->addWidget(SocialParts::text(SocialAnalyticsRules::groupHeading(platform),
                                                TextStyles::rowTitle, AppTheme::txtSecondary,
                                                true));
            header->addStretch(1);
            column->addLayout(header);
            column->addSpacing(8);
            auto* strip = new QWidget;
            auto* stripRow = new QHBoxLayout(strip);
            stripRow->setContentsMargins(0, 0, 0, 0);
            stripRow->setSpacing(12);
            for (const PlatformMetricData& account : accounts) {
                stripRow->addWidget(analyticsAccountCard(account));
            }
            stripRow->addStretch(1);
            auto* scroll = new QScrollArea;
            ThemedScrollBar::install(scroll);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(strip);
            scroll->setWidgetResizable(true);
            scroll->setFixedHeight(146);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->viewport()->setAutoFillBackground(false);
            column->addWidget(scroll);
            column->addSpacing(16);
        }
    }
    column->addStretch(1);
    return content;
}
