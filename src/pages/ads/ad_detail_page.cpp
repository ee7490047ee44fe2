#include "pages/ads/ad_detail_page.h"

#include "models/money_format.h"
#include "pages/ads/ads_parts.h"
#include "state/ads_view_model.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/keld_tokens.h"
#include "theme/motion.h"
#include "theme/text_styles.h"
#include "theme/zoom_scope.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/kit/screen_layout.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "widgets/ads/rejection_indicator.h"
#include "widgets/home_v2/chart_curve.h"
#include "widgets/media_controls/media_tile.h"
#include "widgets/media_controls/media_viewer.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The design system's tone chip of a status: its label in its tone.
ElegantToneChip* statusChipOf(CampaignStatus status)
{
    auto* chip = new ElegantToneChip(AdsRules::statusLabel(status),
                                     AdsParts::toneOf(AdsRules::statusTone(status)));
    chip->setObjectName(u"adsStatusChip"_s);
    return chip;
}

StyledTextLabel* detailText(const QString& value, const TextStyle& style,
                            StyledTextLabel::ColorSource colour = AppTheme::txtPrimary)
{
    auto* label = new StyledTextLabel(value, style, std::move(colour));
    label->setWordWrap(true);
    return label;
}

QWidget* detailColumn(QVBoxLayout** layout, int spacing)
{
    auto* widget = new QWidget;
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

QWidget* detailWrapRow(WrapLayout** layout, double spacing = 8)
{
    auto* widget = new QWidget;
    *layout = new WrapLayout(widget, spacing, 6);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    return widget;
}

QWidget* detailNote(const QString& value)
{
    auto* label = new ClampedTextLabel(value, TextStyles::caption, AdsParts::muted(), 1);
    label->setItalic(true);
    return label;
}

QWidget* detailMetricCell(const QString& label, const QString& value,
                          std::optional<AdsRules::Tone> tone)
{
    QVBoxLayout* layout = nullptr;
    QWidget* cell = detailColumn(&layout, 2);
    cell->setFixedWidth(64);
    auto* v = new StyledTextLabel(value, TextStyles::sheetHeading,
                                  tone ? AdsParts::toneColour(*tone) : AppTheme::txtPrimary);
    v->setAlignment(Qt::AlignRight);
    auto* l = new StyledTextLabel(label, TextStyles::railLabel.withHeight(1.3), AdsParts::muted());
    l->setAlignment(Qt::AlignRight);
    layout->addWidget(v);
    layout->addWidget(l);
    return cell;
}

QWidget* detailFootnote(const QString& value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new LineIconView(AppIcons::info, 12, AdsParts::muted()), 0, Qt::AlignTop);
    layout->addWidget(detailText(value, TextStyles::caption.withSize(10), AdsParts::muted()), 1);
    return row;
}

// The loading placeholder's shapes, in the ads pages' faint blocks: the head (the platform
// chip and the name beside it, centred on it), a figure tile (the value over its label) and the
// lines of a card, 10 apart.
const QList<SkeletonShape> kDetailSkeletonHead{SkeletonShape::bar({0, 0, 60, 18}),
                                               SkeletonShape::bar({68, 3, 180, 12})};
const QList<SkeletonShape> kDetailSkeletonTile{SkeletonShape::bar({0, 0, 70, 20}),
                                               SkeletonShape::bar({0, 28, 50, 10})};
const QList<SkeletonShape> kDetailSkeletonLines{SkeletonShape::bar({0, 0, 0, 12}),
                                                SkeletonShape::bar({0, 22, 320, 12}),
                                                SkeletonShape::bar({0, 44, 240, 12})};

} // namespace

// ---- Sparkline ----------------------------------------------------------------------------

AdsSparkline::AdsSparkline(QList<std::pair<QString, qint64>> points, QWidget* parent)
    : QWidget(parent)
    , m_points(std::move(points))
    , m_change(new QVariantAnimation(this))
{
    setObjectName(u"adsSparkline"_s);
    setFixedHeight(180);
    setMouseTracking(true);
    setAccessibleName(u"Daily impressions"_s);
    m_change->setObjectName(u"adsSparklineChange"_s);
    connect(m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        update();
    });
    // A run with no duration may announce no value (the last one was the end already).
    connect(m_change, &QVariantAnimation::finished, this, [this] {
        m_progress = 1;
        update();
    });
    m_from = target();
}

void AdsSparkline::setPoints(QList<std::pair<QString, qint64>> points)
{
    if (points == m_points) {
        return;
    }
    Frame from = shown();
    m_points = std::move(points);
    m_hovered = std::min(m_hovered, int(m_points.size()) - 1);
    const Frame to = target();
    // A lone day is a dot: no curve to move from, or to.
    if (from.values.size() < 2 || to.values.size() < 2) {
        m_change->stop();
        m_from = to;
        m_progress = 1;
        update();
        return;
    }
    // Days the old curve did not have start level with its last one.
    const double last = from.values.last();
    from.values.resize(to.values.size(), last);
    m_from = std::move(from);
    m_progress = 0;
    update();
    Motion::run(m_change, 0.0, 1.0, kChangeMs, QEasingCurve::Linear);
}

double AdsSparkline::scaleTop() const
{
    qint64 largest = 0;
    for (const auto& point : m_points) {
        largest = std::max(largest, point.second);
    }
    return largest == 0 ? 1.0 : 1.1 * double(largest);
}

AdsSparkline::Frame AdsSparkline::target() const
{
    Frame frame;
    for (const auto& point : m_points) {
        frame.values.append(double(point.second));
    }
    qint64 largest = 0;
    for (const auto& point : m_points) {
        largest = std::max(largest, point.second);
    }
    frame.top = scaleTop();
    frame.interval = largest == 0 ? 1.0 : double(largest) / 3.0;
    frame.span = std::max(0.0, double(m_points.size()) - 1);
    return frame;
}

AdsSparkline::Frame AdsSparkline::shown() const
{
    Frame to = target();
    if (m_progress >= 1 || m_from.values.size() != to.values.size()) {
        return to;
    }
    const double t = std::clamp(m_progress, 0.0, 1.0);
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    for (int i = 0; i < to.values.size(); ++i) {
        to.values[i] = mix(m_from.values[i], to.values[i]);
    }
    to.top = mix(m_from.top, to.top);
    to.interval = mix(m_from.interval, to.interval);
    to.span = mix(m_from.span, to.span);
    return to;
}

QRectF AdsSparkline::plotRect() const
{
    return QRectF(36, 6, std::max(1.0, width() - 36.0 - 6), std::max(1.0, height() - 22.0 - 6));
}

QPointF AdsSparkline::pointAt(const Frame& frame, int index) const
{
    const QRectF plot = plotRect();
    const double x = frame.span <= 0 ? plot.center().x()
                                     : plot.left() + plot.width() * double(index) / frame.span;
    const double top = frame.top > 0 ? frame.top : 1.0;
    return {x, plot.bottom() - frame.values.value(index) / top * plot.height()};
}

void AdsSparkline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const Frame frame = shown();
    const double top = frame.top > 0 ? frame.top : 1.0;
    const double interval = frame.interval > 0 ? frame.interval : 1.0;
    const auto yOf = [&](double value) { return plot.bottom() - value / top * plot.height(); };
    const int count = int(m_points.size());
    QFont labelFont = font();
    labelFont.setPixelSize(9);
    painter.setFont(labelFont);
    const QColor mutedGrey = AppTheme::tokens(this).figureMuted;
    const QColor accent = AppTheme::tokens(this).accent;
    QColor grid = AppTheme::txtPrimary(this);
    grid.setAlphaF(0.05);
    for (double v = 0; v <= top + 1e-9; v += interval) {
        const double y = yOf(v);
        painter.setPen(QPen(grid, 0.5));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(mutedGrey);
        painter.drawText(QRectF(0, y - 7, 32, 14), Qt::AlignRight | Qt::AlignVCenter,
                         AdsRules::compact(qint64(std::llround(v))));
    }
    const int step = std::max(1, int(std::ceil(double(count) / 5.0)));
    for (int i = 0; i < count; i += step) {
        painter.drawText(QRectF(pointAt(frame, i).x() - 24, plot.bottom() + 4, 48, 16),
                         Qt::AlignCenter, AdsRules::chartDateLabel(m_points[i].first));
    }
    if (count == 0) {
        return;
    }
    QList<QPointF> curve;
    for (int i = 0; i < count; ++i) {
        curve.append(pointAt(frame, i));
    }
    if (curve.size() > 1) {
        // Days coming in while the axis widens start right of the plot.
        painter.save();
        painter.setClipRect(QRectF(plot.left(), 0, plot.width(), height()));
        const QPainterPath line = smoothChartPath(curve, 0.18);
        QPainterPath area = line;
        area.lineTo(curve.last().x(), plot.bottom());
        area.lineTo(curve.first().x(), plot.bottom());
        area.closeSubpath();
        QLinearGradient fill(0, plot.top(), 0, plot.bottom());
        QColor from = accent;
        from.setAlphaF(0.18);
        QColor to = accent;
        to.setAlphaF(0.0);
        fill.setColorAt(0, from);
        fill.setColorAt(1, to);
        painter.fillPath(area, fill);
        painter.setPen(QPen(accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        painter.restore();
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(curve.first(), 3, 3);
    }
    paintTip(painter);
}

QString AdsSparkline::tipText() const
{
    if (m_hovered < 0 || m_hovered >= m_points.size()) {
        return {};
    }
    return m_points[m_hovered].first + u"\n"_s + AdsRules::compact(m_points[m_hovered].second);
}

namespace {

constexpr TextStyle kTipStyle = TextStyles::caption.withSize(11).withWeight(600).withHeight(1.3);
constexpr double kTipPadX = 8;
constexpr double kTipPadY = 6;
constexpr double kTipGap = 8;
constexpr int kTipFlags = Qt::AlignHCenter | Qt::TextWordWrap;

} // namespace

QRectF AdsSparkline::tipRect() const
{
    const QString text = tipText();
    if (text.isEmpty()) {
        return {};
    }
    const QFontMetricsF metrics(ZoomScope::font(this, kTipStyle));
    const double wrap = ZoomScope::px(this, kTipTextWidth);
    const QRectF textBox = metrics.boundingRect(QRectF(0, 0, wrap, 1e6), kTipFlags, text);
    const double padX = ZoomScope::px(this, kTipPadX);
    const double padY = ZoomScope::px(this, kTipPadY);
    const QSizeF size(std::min(textBox.width(), wrap) + 2 * padX, textBox.height() + 2 * padY);
    const QPointF anchor = pointAt(shown(), m_hovered);
    const double gap = ZoomScope::px(this, kTipGap);
    double y = anchor.y() - gap - size.height();
    if (y < 0) {
        y = anchor.y() + gap;
    }
    const double x =
        std::clamp(anchor.x() - size.width() / 2, 0.0, std::max(0.0, width() - size.width()));
    return {QPointF(x, std::clamp(y, 0.0, std::max(0.0, height() - size.height()))), size};
}

QColor AdsSparkline::tipTextColor() const
{
    return AppTheme::isDark(this) ? AppTheme::tokens(this).bg : AppTheme::tokens(this).onMedia;
}

void AdsSparkline::paintTip(QPainter& painter) const
{
    const QRectF box = tipRect();
    if (box.isEmpty()) {
        return;
    }
    QColor ground = AppTheme::txtPrimary(this);
    ground.setAlphaF(0.92);
    const double radius = ZoomScope::px(this, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(ZoomScope::font(this, kTipStyle));
    // White on the dark bubble of the light theme; in the dark theme the bubble is the light
    // primary text colour, where white would not read, so the text takes the page's dark ground.
    painter.setPen(tipTextColor());
    painter.drawText(box.adjusted(ZoomScope::px(this, kTipPadX), ZoomScope::px(this, kTipPadY),
                                  -ZoomScope::px(this, kTipPadX), -ZoomScope::px(this, kTipPadY)),
                     kTipFlags, tipText());
}

void AdsSparkline::mouseMoveEvent(QMouseEvent* event)
{
    const int count = int(m_points.size());
    if (count == 0) {
        return;
    }
    const QRectF plot = plotRect();
    const double fraction = (event->position().x() - plot.left()) / plot.width();
    const int index = std::clamp(int(std::lround(fraction * (count - 1))), 0, count - 1);
    if (index != m_hovered) {
        m_hovered = index;
        update();
    }
}

void AdsSparkline::leaveEvent(QEvent* event)
{
    if (m_hovered != -1) {
        m_hovered = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

// ---- Page ---------------------------------------------------------------------------------

AdDetailPage::AdDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"AdDetailPage"_s);
    AdDetailController* controller = m_controller.get();
    m_phases.phase = [controller] {
        // A campaign the service no longer has shows the empty phase's note.
        if (controller->phase() == AdDetailController::Phase::notFound) {
            return PageStates::Phase::empty;
        }
        return pagePhaseOf(controller->phase());
    };
    m_phases.errorText = [controller] { return controller->errorText(); };
    m_phases.retry = [controller] { controller->retry(); };
    // The body shows the figures of the last answer.
    m_phases.rebuildContent = true;
    connect(m_controller.get(), &AdDetailController::changed, this, &AdDetailPage::sync);
    sync();
}

AdDetailPage::~AdDetailPage() = default;

void AdDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_opened) {
        return;
    }
    m_opened = true;
    QTimer::singleShot(0, this, [this] { m_controller->open(); });
}

void AdDetailPage::installFrame()
{
    PageStates::Builders states{
        .loading =
            [] {
                WrapLayout* grid = nullptr;
                QWidget* tiles = detailWrapRow(&grid, 12);
                for (int i = 0; i < 6; ++i) {
                    auto* tile = new ElegantCard(
                        new SkeletonBlock(kDetailSkeletonTile, SkeletonStyles::tertiaryFaint, 38));
                    tile->setFixedWidth(140);
                    grid->addWidget(tile);
                }
                QWidget* box = Kit::column(
                    {.spacing = 16},
                    {new SkeletonBlock(kDetailSkeletonHead, SkeletonStyles::tertiaryFaint, 18),
                     AdsParts::block(100, 12), tiles, AdsParts::block(140, 12),
                     new ElegantCard(new SkeletonBlock(kDetailSkeletonLines,
                                                       SkeletonStyles::tertiaryFaint, 56)),
                     Kit::stretch()});
                box->setObjectName(u"adDetailSkeleton"_s);
                return box;
            },
        .empty =
            [] {
                auto* label =
                    detailText(u"I couldn't find that campaign. It may have been paused or "
                               u"removed since you last opened the list."_s,
                               TextStyles::cardText, AppTheme::txtSecondary);
                label->setObjectName(u"adDetailNotFound"_s);
                label->setAlignment(Qt::AlignHCenter);
                return label;
            },
        .error = {},
        .content = [this] { return buildBody(); },
    };
    m_frame = ScreenFrame::install(
        this,
        {.title = m_title, .showBack = true, .scrollable = true, .states = std::move(states)});
    m_states = m_frame->states();
}

void AdDetailPage::sync()
{
    // The chart leaves the body that is about to be replaced; the new trend card takes it back.
    if (m_chart) {
        m_chart->hide();
        m_chart->setParent(this);
    }
    m_title = m_controller->title();
    if (!m_frame) {
        installFrame();
    }
    m_frame->setTitle(m_title);
    applyPhase(m_states, m_phases);
}

QWidget* AdDetailPage::buildBody()
{
    const AdCampaignMetrics campaign = *m_controller->campaign();
    const AdsPlatform platform = m_controller->platform();
    const AdMetrics& m = campaign.metrics;
    QVBoxLayout* layout = nullptr;
    QWidget* body = detailColumn(&layout, 12);
    body->setObjectName(u"adDetailBody"_s);
    layout->setContentsMargins(0, 16, 0, 24);

    WrapLayout* chips = nullptr;
    QWidget* chipRow = detailWrapRow(&chips);
    chips->addWidget(new ElegantToneChip(AdsRules::platformLabel(platform)));
    if (campaign.status) {
        chips->addWidget(statusChipOf(*campaign.status));
    }
    if (campaign.objective && !campaign.objective->isEmpty()) {
        chips->addWidget(detailNote(AdsRules::friendly(*campaign.objective)));
    }
    chips->addWidget(
        detailText(u"Campaign \u00B7 "_s + campaign.id, TextStyles::caption, AdsParts::muted()));
    layout->addWidget(chipRow);

    layout->addSpacing(8);
    layout->addWidget(new ElegantSectionLabel(u"The numbers"_s));
    WrapLayout* tiles = nullptr;
    QWidget* grid = detailWrapRow(&tiles, 12);
    grid->setObjectName(u"adDetailMetrics"_s);
    const auto money = [&m](double amount) {
        return formatMoney(amount, {.compact = false, .currency = m.currency});
    };
    QList<std::pair<QString, QString>> stats{{AdsRules::compact(m.impressions), u"Impressions"_s},
                                             {AdsRules::compact(m.clicks), u"Clicks"_s},
                                             {AdsRules::percentOf(m.ctr), u"CTR"_s},
                                             {money(m.spend), u"Spend"_s},
                                             {money(m.cpc), u"CPC"_s},
                                             {money(m.cpm), u"CPM"_s}};
    if (m.conversions) {
        stats.append({AdsRules::compact(*m.conversions), u"Conversions"_s});
    }
    if (m.reach) {
        stats.append({AdsRules::compact(*m.reach), u"Reach"_s});
    }
    for (const auto& [value, label] : stats) {
        auto* tile = new ElegantStatTile(value, label);
        tile->setObjectName(u"adDetailStat"_s);
        // 140 wide, wider when its figure needs it: a figure is never cut.
        tile->setMinimumWidth(140);
        tiles->addWidget(tile);
    }
    layout->addWidget(grid);

    layout->addSpacing(8);
    layout->addWidget(new ElegantSectionLabel(u"What I am seeing"_s));
    auto* explanation = detailText(AdsRules::describe(campaign, platform), TextStyles::cardText);
    explanation->setObjectName(u"adDetailDescribe"_s);
    layout->addWidget(new ElegantCard(explanation));

    layout->addSpacing(8);
    layout->addWidget(new ElegantSectionLabel(u"Daily trend"_s));
    layout->addWidget(buildTrend());

    layout->addSpacing(8);
    layout->addWidget(new ElegantSectionLabel(u"Audiences in this campaign"_s));
    layout->addWidget(buildAudiences(campaign));
    layout->addStretch(1);
    return body;
}

QWidget* AdDetailPage::buildTrend()
{
    const QString platform = AdsRules::platformLabel(m_controller->platform());
    QVBoxLayout* layout = nullptr;
    QWidget* content = detailColumn(&layout, 10);
    layout->addWidget(detailText(platform + u"'s daily impressions in this window"_s,
                                 TextStyles::cardText, AppTheme::txtSecondary));
    const auto sums = m_controller->dailySums();
    if (!sums.isEmpty()) {
        if (m_chart) {
            m_chart->setPoints(sums);
        } else {
            m_chart = new AdsSparkline(sums);
        }
        layout->addWidget(m_chart);
        m_chart->show();
    } else {
        auto* empty =
            detailText(m_controller->isLoading() ? u"Fetching the trend..."_s
                                                 : u"No daily data for this window yet."_s,
                       TextStyles::caption, AdsParts::muted());
        empty->setObjectName(u"adDetailTrendEmpty"_s);
        empty->setAlignment(Qt::AlignCenter);
        empty->setFixedHeight(180);
        layout->addWidget(empty);
    }
    layout->addWidget(detailFootnote(u"This is "_s + platform +
                                     u"-wide. The backend doesn't break daily numbers out per "
                                     u"campaign yet."_s));
    auto* card = new ElegantCard(content);
    card->setObjectName(u"adDetailTrend"_s);
    return card;
}

QWidget* AdDetailPage::buildAudiences(const AdCampaignMetrics& campaign)
{
    AdsViewModel* ads = m_controller->ads();
    const AdsPlatform platform = m_controller->platform();
    const auto result = ads ? ads->adSetsFor(platform, campaign.id) : std::nullopt;
    QVBoxLayout* layout = nullptr;
    QWidget* section = detailColumn(&layout, 10);
    section->setObjectName(u"adSetsSection"_s);
    if (!result) {
        QVBoxLayout* rows = nullptr;
        QWidget* box = detailColumn(&rows, 12);
        box->setObjectName(u"adSetsSkeleton"_s);
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                rows->addWidget(new ElegantDivider);
            }
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(AdsParts::block(200, 14));
            row->addWidget(AdsParts::block(44, 14));
            row->addStretch(1);
            row->addWidget(AdsParts::block(60, 14));
            rows->addLayout(row);
        }
        layout->addWidget(new ElegantCard(box));
        return section;
    }
    const bool linkedIn = platform == AdsPlatform::linkedin;
    if (result->isEmpty() && result->errors.isEmpty()) {
        auto* empty =
            detailText(linkedIn ? u"LinkedIn doesn't break audiences out as a separate layer "
                                  u"\u2014 their \"Campaign\" already sits at the audience "
                                  u"tier, so the targeting numbers live on the campaign row "
                                  u"above."_s
                                : u"No audiences set up under this campaign yet."_s,
                       TextStyles::cardText, AppTheme::txtSecondary);
        empty->setObjectName(u"adSetsEmpty"_s);
        layout->addWidget(new ElegantCard(empty));
        return section;
    }
    if (!result->errors.isEmpty()) {
        layout->addWidget(AdsParts::accountsBanner(result->errors));
    }
    if (!result->isEmpty()) {
        QVBoxLayout* rows = nullptr;
        QWidget* list = detailColumn(&rows, 0);
        for (int i = 0; i < result->adSets.size(); ++i) {
            if (i > 0) {
                rows->addWidget(new ElegantDivider(QMarginsF(0, 8, 0, 8)));
            }
            rows->addWidget(buildAdSetRow(result->adSets[i]));
        }
        auto* card = new ElegantCard(list);
        card->setObjectName(u"adSetsList"_s);
        layout->addWidget(card);
        if (linkedIn) {
            layout->addWidget(
                detailFootnote(u"LinkedIn doesn't break audiences out as a separate layer "
                               u"the way Meta and Google do \u2014 their \"Campaign\" "
                               u"already sits at the audience tier."_s));
        }
    }
    return section;
}

QWidget* AdDetailPage::buildAdSetRow(const AdSet& adSet)
{
    QVBoxLayout* outer = nullptr;
    QWidget* box = detailColumn(&outer, 8);
    const bool expanded = m_controller->isExpanded(adSet.id);
    AdDetailController* controller = m_controller.get();
    const QString id = adSet.id;
    auto* row = AdsParts::tapBox([controller, id] { controller->toggleAdSet(id); },
                                 adSet.name.isEmpty() ? u"(untitled audience)"_s : adSet.name,
                                 {4, 4, 4, 4}, 6, false, false);
    row->setObjectName(u"adSetRow"_s);
    row->setProperty("adSetId", adSet.id);
    QVBoxLayout* left = nullptr;
    QWidget* leftBox = detailColumn(&left, 4);
    left->addWidget(
        new ClampedTextLabel(adSet.name.isEmpty() ? u"(untitled audience)"_s : adSet.name,
                             TextStyles::cardText.withWeight(500), AppTheme::txtPrimary, 2));
    WrapLayout* facts = nullptr;
    QWidget* factRow = detailWrapRow(&facts, 8);
    if (adSet.status) {
        facts->addWidget(statusChipOf(*adSet.status));
    }
    if (adSet.rejection) {
        facts->addWidget(new RejectionIndicator(*adSet.rejection));
    }
    if (adSet.metrics) {
        facts->addWidget(
            detailText(AdsRules::compact(adSet.metrics->impressions) + u" impressions"_s,
                       TextStyles::caption, AppTheme::txtSecondary));
    }
    const QString budget =
        AdsRules::budgetLabel(adSet.dailyBudget, adSet.lifetimeBudget,
                              adSet.metrics ? adSet.metrics->currency : std::nullopt);
    if (!budget.isEmpty()) {
        facts->addWidget(detailText(budget, TextStyles::caption, AppTheme::txtSecondary));
    }
    if (adSet.optimizationGoal && !adSet.optimizationGoal->isEmpty()) {
        facts->addWidget(detailNote(AdsRules::friendly(*adSet.optimizationGoal)));
    }
    left->addWidget(factRow);
    row->box()->addWidget(leftBox, 1);
    if (adSet.metrics) {
        row->box()->addSpacing(12);
        row->box()->addWidget(
            detailMetricCell(u"Spend"_s,
                             formatMoney(adSet.metrics->spend,
                                         {.compact = true, .currency = adSet.metrics->currency}),
                             std::nullopt));
        row->box()->addSpacing(12);
        row->box()->addWidget(detailMetricCell(u"CTR"_s, AdsRules::percentOf(adSet.metrics->ctr),
                                               AdsRules::ctrTone(adSet.metrics->ctr)));
    }
    row->box()->addSpacing(8);
    row->box()->addWidget(new LineIconView(expanded ? AppIcons::chevronUp : AppIcons::chevronDown,
                                           16, AppTheme::txtTertiary));
    outer->addWidget(row);
    if (expanded) {
        outer->addWidget(buildAds(adSet.id));
    }
    return box;
}

QWidget* AdDetailPage::buildAds(const QString& adSetId)
{
    AdsViewModel* ads = m_controller->ads();
    const auto result = ads ? ads->adsFor(m_controller->platform(), adSetId) : std::nullopt;
    QVBoxLayout* layout = nullptr;
    QWidget* section = detailColumn(&layout, 8);
    section->setObjectName(u"adsSection"_s);
    section->setContentsMargins(16, 0, 0, 0);
    if (!result) {
        QVBoxLayout* rows = nullptr;
        QWidget* box = detailColumn(&rows, 10);
        box->setObjectName(u"adsSkeletonRows"_s);
        for (int i = 0; i < 2; ++i) {
            auto* row = new QHBoxLayout;
            row->setSpacing(10);
            row->addWidget(AdsParts::block(32, 32));
            row->addWidget(AdsParts::block(160, 12));
            row->addWidget(AdsParts::block(44, 12));
            row->addStretch(1);
            row->addWidget(AdsParts::block(50, 12));
            rows->addLayout(row);
        }
        layout->addWidget(new ElegantCard(box));
        return section;
    }
    if (result->isEmpty() && result->errors.isEmpty()) {
        layout->addWidget(new ElegantCard(detailText(
            u"No ads under this audience yet."_s, TextStyles::cardText, AppTheme::txtSecondary)));
        return section;
    }
    if (!result->errors.isEmpty()) {
        layout->addWidget(AdsParts::accountsBanner(result->errors));
    }
    if (!result->isEmpty()) {
        QVBoxLayout* rows = nullptr;
        QWidget* list = detailColumn(&rows, 0);
        for (int i = 0; i < result->ads.size(); ++i) {
            if (i > 0) {
                rows->addWidget(new ElegantDivider(QMarginsF(0, 8, 0, 8)));
            }
            rows->addWidget(buildAdRow(result->ads[i]));
        }
        layout->addWidget(new ElegantCard(list));
    }
    return section;
}

QWidget* AdDetailPage::buildAdRow(const Ad& ad)
{
    auto* row = new QWidget;
    row->setObjectName(u"adRow"_s);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QList<MediaAsset> assets = ad.assets.value_or(QList<MediaAsset>());
    if (assets.isEmpty() && ad.creativePreviewUrl && !ad.creativePreviewUrl->isEmpty()) {
        assets.append(MediaAsset{MediaAssetType::image, *ad.creativePreviewUrl});
    }
    if (assets.isEmpty()) {
        auto* placeholder = new MediaPlaceholder(4);
        placeholder->setFixedSize(48, 48);
        layout->addWidget(placeholder, 0, Qt::AlignTop);
    } else {
        auto* strip = new QHBoxLayout;
        strip->setSpacing(8);
        const auto openExternal = m_env.openExternal;
        for (int i = 0; i < assets.size() && i < 4; ++i) {
            const MediaAsset asset = assets[i];
            QPointer<QWidget> self(row);
            auto* tile = new MediaTile(asset, QSize(48, 48), [self, assets, i, openExternal] {
                if (!self) {
                    return;
                }
                if (assets[i].type == MediaAssetType::video) {
                    if (openExternal) {
                        openExternal(QUrl(assets[i].url));
                    }
                } else {
                    MediaViewer::open(self, assets, i);
                }
            });
            strip->addWidget(tile);
        }
        layout->addLayout(strip);
    }
    QVBoxLayout* middle = nullptr;
    QWidget* middleBox = detailColumn(&middle, 4);
    middle->addWidget(new ClampedTextLabel(ad.name.isEmpty() ? u"(untitled ad)"_s : ad.name,
                                           TextStyles::cardText.withWeight(500),
                                           AppTheme::txtPrimary, 2));
    WrapLayout* facts = nullptr;
    QWidget* factRow = detailWrapRow(&facts, 8);
    if (ad.status) {
        facts->addWidget(statusChipOf(*ad.status));
    }
    if (ad.rejection) {
        facts->addWidget(new RejectionIndicator(*ad.rejection));
    }
    if (ad.metrics) {
        facts->addWidget(detailText(AdsRules::compact(ad.metrics->impressions) + u" impressions"_s,
                                    TextStyles::caption, AppTheme::txtSecondary));
        if (ad.metrics->clicks > 0) {
            facts->addWidget(detailText(AdsRules::compact(ad.metrics->clicks) + u" clicks"_s,
                                        TextStyles::caption, AppTheme::txtSecondary));
        }
    }
    if (ad.creativeType && !ad.creativeType->isEmpty()) {
        facts->addWidget(detailNote(ad.creativeType->toLower()));
    }
    middle->addWidget(factRow);
    layout->addWidget(middleBox, 1);
    if (ad.metrics) {
        layout->addWidget(detailMetricCell(
            u"Spend"_s,
            formatMoney(ad.metrics->spend, {.compact = true, .currency = ad.metrics->currency}),
            std::nullopt));
        layout->addSpacing(-4);
        layout->addWidget(detailMetricCell(u"CTR"_s, AdsRules::percentOf(ad.metrics->ctr),
                                           AdsRules::ctrTone(ad.metrics->ctr)));
    }
    return row;
}
