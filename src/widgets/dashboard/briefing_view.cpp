#include "widgets/dashboard/briefing_view.h"

#include "state/dashboard_config_view_model.h"

#include "models/home_widget_preview.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_conventions.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/home_queue_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "widgets/home_v2/tile_parts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <utility>

namespace {
namespace BriefingParts {

using namespace TileParts;

constexpr double kMaxWidth = 820;
// Farther than any shadow reaches.
constexpr int kMadeAbove = 1000;

// The small section caption: upper case, 11 points, medium, spaced, tertiary.
StyledTextLabel* quietLabel(const QString& value)
{
    auto* label =
        text(value.toUpper(), TextStyles::cardOverline.withSize(11).withWeight(500), kTertiary);
    label->setAccessibleName(value);
    return label;
}

ClampedTextLabel* italic(const QString& value, const TextStyle& style, Colour colour)
{
    auto* label = new ClampedTextLabel(value, style, std::move(colour));
    label->setItalic(true);
    return label;
}

// The module icon: the card's SVG asset tinted, else its glyph, 18 pixels.
QWidget* moduleIcon(const HomeWidget& card, Colour colour)
{
    if (card.iconAsset() && !card.iconAsset()->isEmpty()) {
        return new AssetIconView(*card.iconAsset(), 18, std::move(colour));
    }
    const char32_t glyph = card.icon();
    const std::optional<AppIcon> icon =
        glyph <= 0xFFFF ? AppIcons::byCodePoint(static_cast<char16_t>(glyph)) : std::nullopt;
    return new LineIconView(icon.value_or(AppIcons::circleDot), 18, std::move(colour));
}

// The hero card's ground: the tone colour at 5 % at the top, fading out by 60 % of the height.
class HeroWash final : public QWidget {
public:
    explicit HeroWash(QColor tone)
        : m_tone(tone)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient wash(0, 0, 0, height());
        QColor top = m_tone;
        top.setAlphaF(0.05);
        QColor end = m_tone;
        end.setAlphaF(0);
        wash.setColorAt(0, top);
        wash.setColorAt(0.6, end);
        painter.fillRect(rect(), wash);
    }

private:
    QColor m_tone;
};

// A time tab: a pill, filled with the accent at 10 % when selected.
InkTapSurface* tabChip(const QString& label, bool selected, QColor accent,
                       std::function<void()> onTap)
{
    auto* surface = new InkTapSurface;
    surface->setRadius(CornerRadii::all(999));
    surface->setAccessibleName(label);
    surface->setOnTap(std::move(onTap));
    auto* outer = row(surface, 0, 0, 0, 0);
    auto* fill = new FilledBlock(
        [selected, accent](const QWidget*) {
            QColor c = accent;
            c.setAlphaF(selected ? 0.10 : 0.0);
            return c;
        },
        {}, 999);
    auto* inner = row(fill, 12, 6, 12, 6);
    inner->addWidget(fitted(
        label, (selected ? TextStyles::chipLabelStrong : TextStyles::chipLabel).withSpacing(0.2),
        selected ? fixed(accent) : kTertiary));
    outer->addWidget(fill);
    surface->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return surface;
}

} // namespace BriefingParts
} // namespace

using namespace BriefingParts;

// ---- PeriodReportCard ------------------------------------------------------------------------

PeriodReportCard::PeriodReportCard(BriefingTimeWindow window, QColor accent,
                                   std::optional<Load> load, std::function<void()> onRetry,
                                   QString moduleTitle, std::optional<QString> subjectName,
                                   QWidget* parent)
    : QWidget(parent)
    , m_accent(accent)
    , m_onRetry(std::move(onRetry))
{
    setObjectName(QStringLiteral("periodReportCard"));
    auto* layout = column(this, 20, 24, 20, 24, 0);
    const QString windowTitle = BriefingRules::windowLabel(window) + QStringLiteral(" report");
    const auto title = [](const QString& value) {
        return text(value, TextStyles::sheetHeading.withSize(18), kPrimary, true);
    };
    if (!load || load->status == Status::loading) {
        m_kind = QStringLiteral("skeleton");
        setAccessibleName(QStringLiteral("Loading the report"));
        layout->addWidget(new ShimmerLoader(160, 16, 4), 0, Qt::AlignLeft);
        layout->addSpacing(ZoomScope::pxi(this, 12));
        layout->addWidget(new ShimmerLoader(std::nullopt, 14, 4));
        layout->addSpacing(ZoomScope::pxi(this, 8));
        layout->addWidget(new ShimmerLoader(std::nullopt, 14, 4));
        layout->addSpacing(ZoomScope::pxi(this, 8));
        layout->addWidget(new ShimmerLoader(220, 14, 4), 0, Qt::AlignLeft);
    } else if (load->status == Status::error) {
        m_kind = QStringLiteral("error");
        const QString message = QStringLiteral("Couldn't load this report. Tap to retry.");
        setAccessibleName(message);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        auto* line = new QWidget;
        auto* lineLayout = row(line, 0, 0, 0, 0, 8);
        lineLayout->addWidget(new LineIconView(AppIcons::refreshCw, 16, kSecondary));
        lineLayout->addWidget(text(message, TextStyles::bodyMedium, kSecondary, true), 1);
        layout->addWidget(line);
    } else if (!load->report || load->report->status() != PeriodReportStatus::ready) {
        m_kind = QStringLiteral("empty");
        setAccessibleName(windowTitle);
        layout->addWidget(title(windowTitle));
        layout->addSpacing(ZoomScope::pxi(this, 8));
        layout->addWidget(text(BriefingRules::emptyReportMessage(window), TextStyles::reportText,
                               kSecondary, true));
    } else {
        m_kind = QStringLiteral("ready");
        const PeriodActivityReport& report = *load->report;
        const bool global = report.scope() == PeriodReportScope::global;
        const QString heading = global ? QStringLiteral("Your overall activity")
                                : !report.title().isEmpty() ? report.title()
                                                            : windowTitle;
        setAccessibleName(heading);
        layout->addWidget(title(heading));
        std::optional<QString> context;
        if (global) {
            context = QStringLiteral("This is your overall activity, not just ") + moduleTitle +
                      QLatin1Char('.');
        } else {
            std::optional<QString> subject;
            if (report.scope() == PeriodReportScope::module) {
                subject = moduleTitle;
            } else if (report.subjectName() && !report.subjectName()->isEmpty()) {
                subject = report.subjectName();
            } else {
                subject = subjectName;
            }
            if (subject) {
                context = QStringLiteral("For ") + *subject;
            }
        }
        if (context) {
            layout->addSpacing(ZoomScope::pxi(this, 4));
            layout->addWidget(
                text(*context, TextStyles::bodySmall.withSpacing(0), kTertiary, true));
        }
        if (!report.content().isEmpty()) {
            layout->addSpacing(ZoomScope::pxi(this, 8));
            if (report.isBulletedContent()) {
                const QStringList bullets = report.bulletLines();
                for (int i = 0; i < bullets.size(); ++i) {
                    if (i > 0) {
                        layout->addSpacing(ZoomScope::pxi(this, 4));
                    }
                    layout->addWidget(new ElegantBulletRow(bullets.at(i)));
                }
            } else {
                layout->addWidget(text(report.content(), TextStyles::reportText, kSecondary, true));
            }
        }
        if (report.generatedAt()) {
            layout->addSpacing(ZoomScope::pxi(this, 12));
            layout->addWidget(
                text(QStringLiteral("Compiled ") +
                         BriefingRules::reportAge(*report.generatedAt(), Timestamp::now()),
                     TextStyles::labelSmall.withSpacing(0), kTertiary));
        }
    }
}

QStringList PeriodReportCard::texts() const
{
    QStringList out;
    for (const QWidget* child : findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const StyledTextLabel*>(child)) {
            out.append(label->text());
        } else if (const auto* bullet = qobject_cast<const ElegantBulletRow*>(child)) {
            out.append(bullet->accessibleName());
        }
    }
    return out;
}

void PeriodReportCard::retry()
{
    if (m_kind == QLatin1String("error") && m_onRetry) {
        // Copy first: the retry replaces this card.
        const std::function<void()> onRetry = m_onRetry;
        onRetry();
    }
}

void PeriodReportCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = m_accent;
    border.setAlphaF(0.18);
    const double w = ZoomScope::px(this, 1);
    const double r = ZoomScope::px(this, 6);
    painter.setPen(QPen(border, w));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
}

void PeriodReportCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        retry();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PeriodReportCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        retry();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- ExpandedTabbedView ----------------------------------------------------------------------

ExpandedTabbedView::ExpandedTabbedView(HomeWidget card, BuildTile buildTile, UpdateTile updateTile,
                                       QHash<QString, int> moduleColors,
                                       std::shared_ptr<const HomeCardRequests> requests,
                                       QWidget* parent)
    : QWidget(parent)
    , m_card(std::move(card))
    , m_cardId(m_card.id())
    , m_buildTile(std::move(buildTile))
    , m_updateTile(std::move(updateTile))
    , m_colors(std::move(moduleColors))
    , m_subjectId(BriefingRules::readSubjectId(m_card))
    , m_subjectName(BriefingRules::readSubjectName(m_card))
    , m_moduleId(BriefingRules::readModuleId(m_card))
    , m_requests(std::move(requests))
{
    setObjectName(QStringLiteral("expanded:") + m_cardId);
    m_layout = column(this, 0, 0, 0, 0, 0);
    rebuild();
}

void ExpandedTabbedView::setCard(HomeWidget card, QHash<QString, int> moduleColors)
{
    m_card = std::move(card);
    m_colors = std::move(moduleColors);
    if (m_tile && m_updateTile) {
        m_updateTile(m_tile, m_card);
    } else if (m_tile) {
        m_tile->hide();
        m_tile->deleteLater();
        m_tile = nullptr;
    }
    rebuild();
}

void ExpandedTabbedView::select(BriefingTimeWindow window)
{
    m_active = window;
    rebuild();
    AsyncErrors::detach(ensureLoaded(window));
}

std::optional<PeriodReportCard::Status>
ExpandedTabbedView::loadStatus(BriefingTimeWindow window) const
{
    const auto found = m_loads.constFind(static_cast<int>(window));
    return found == m_loads.constEnd() ? std::nullopt
                                       : std::optional<PeriodReportCard::Status>(found->status);
}

QCoro::Task<void> ExpandedTabbedView::ensureLoaded(BriefingTimeWindow window)
{
    if (window == BriefingTimeWindow::today) {
        co_return;
    }
    const int key = static_cast<int>(window);
    if (const auto found = m_loads.constFind(key);
        found != m_loads.constEnd() && found->status != PeriodReportCard::Status::error) {
        co_return;
    }
    m_loads.insert(key, {PeriodReportCard::Status::loading, std::nullopt});
    rebuild();
    QPointer<ExpandedTabbedView> self(this);
    const QString wire = BriefingRules::windowWire(window);
    const std::optional<QString> subject = m_subjectId;
    const std::optional<QString> module =
        m_subjectId ? std::nullopt : std::optional<QString>(m_moduleId);
    PeriodReportCard::Load load{PeriodReportCard::Status::error, std::nullopt};
    try {
        QCoro::Task<PeriodActivityReport> fetch =
            HomeCardRequests::orNone(m_requests).activityReport(wire, module, subject);
        PeriodActivityReport report = co_await std::move(fetch);
        load = {PeriodReportCard::Status::loaded, std::move(report)};
    } catch (const DioException& error) {
        if (subject && error.statusCode() == 404) {
            load = {PeriodReportCard::Status::loaded, PeriodActivityReport::emptyForWindow(wire)};
        }
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    m_loads.insert(key, std::move(load));
    rebuild();
}

void ExpandedTabbedView::rebuild()
{
    const QColor accent =
        BriefingRules::colorForModule(BriefingRules::moduleIdOf(m_card), m_colors);
    if (m_tabs) {
        m_tabs->deleteLater();
        m_tabs->hide();
        m_layout->removeWidget(m_tabs);
    }
    m_tabs = new QWidget;
    auto* flow = new WrapLayout(m_tabs, 4, 4);
    QPointer<ExpandedTabbedView> self(this);
    for (const BriefingTimeWindow window :
         {BriefingTimeWindow::today, BriefingTimeWindow::yesterday, BriefingTimeWindow::lastWeek,
          BriefingTimeWindow::lastMonth}) {
        flow->addWidget(
            tabChip(BriefingRules::windowLabel(window), window == m_active, accent, [self, window] {
                if (self) {
                    self->select(window);
                }
            }));
    }
    m_layout->insertWidget(0, m_tabs);
    // The tile is made once and kept, hidden while another tab shows.
    if (m_report) {
        m_layout->removeWidget(m_report);
        m_report->hide();
        m_report->deleteLater();
        m_report = nullptr;
    }
    if (m_tile) {
        m_tile->setVisible(m_active == BriefingTimeWindow::today);
    }
    QWidget* body = nullptr;
    if (m_active == BriefingTimeWindow::today) {
        if (!m_tile) {
            m_tile = m_buildTile ? m_buildTile(m_card) : new QWidget;
            body = m_tile;
        }
    } else {
        const auto found = m_loads.constFind(static_cast<int>(m_active));
        const std::optional<PeriodReportCard::Load> load =
            found == m_loads.constEnd() ? std::nullopt : std::optional(*found);
        const BriefingTimeWindow window = m_active;
        m_report = new PeriodReportCard(
            window, accent, load,
            [self, window] {
                if (self) {
                    AsyncErrors::detach(self->ensureLoaded(window));
                }
            },
            BriefingRules::moduleTitle(m_card), m_subjectName);
        body = m_report;
    }
    if (m_layout->count() < 2) {
        m_layout->addSpacing(ZoomScope::pxi(this, 12));
    }
    if (body) {
        m_layout->addWidget(body);
    }
}

// ---- DashboardBriefingView -------------------------------------------------------------------

DashboardBriefingView::DashboardBriefingView(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("dashboardBriefingView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    ThemedScrollBar::install(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    if (!m_params.latestReportFor) {
        m_params.latestReportFor = [requests = m_params.requests](QString subjectId) {
            return HomeCardRequests::orNone(requests).latestReportFor(std::move(subjectId));
        };
    }
    rebuild();
}

void DashboardBriefingView::setParams(Params params)
{
    if (!params.latestReportFor) {
        params.latestReportFor = m_params.latestReportFor;
    }
    if (!params.buildTile) {
        params.buildTile = m_params.buildTile;
        params.updateTile = m_params.updateTile;
    }
    m_params = std::move(params);
    rebuild();
}

QStringList DashboardBriefingView::bandLabels() const
{
    QStringList labels;
    for (const BriefingRules::RailBand& band : m_bands) {
        labels.append(band.label.value_or(QString()));
    }
    return labels;
}

QList<BriefingRules::RailEntry> DashboardBriefingView::railEntries() const
{
    QList<BriefingRules::RailEntry> entries;
    for (const BriefingRules::RailBand& band : m_bands) {
        entries.append(band.entries);
    }
    return entries;
}

QStringList DashboardBriefingView::railCardIds() const
{
    QStringList ids;
    for (const BriefingRules::RailEntry& entry : railEntries()) {
        ids.append(entry.card.id());
    }
    return ids;
}

QColor DashboardBriefingView::moduleColor(const QString& moduleId) const
{
    return BriefingRules::colorForModule(moduleId, m_colors);
}

void DashboardBriefingView::toggleExpanded(const QString& cardId)
{
    m_expandedId = m_expandedId == cardId ? std::nullopt : std::optional<QString>(cardId);
    rebuild();
}

void DashboardBriefingView::pressHeroAction(int index)
{
    if (index < 0 || index >= m_hero.actions.size()) {
        return;
    }
    const QString route = m_hero.actions.at(index).route;
    if (!route.isEmpty() && m_params.onOpenRoute) {
        m_params.onOpenRoute(route);
    }
}

QCoro::Task<void> DashboardBriefingView::openGoal(int index)
{
    if (!m_goals) {
        co_return;
    }
    const QList<HomeWidgetPreviewItem> items = HomeWidgetPreview::previewItems(*m_goals);
    if (index < 0 || index >= items.size()) {
        co_return;
    }
    const HomeWidgetPreviewItem item = items.at(index);
    const QString route = item.route().value_or(QString());
    QPointer<DashboardBriefingView> self(this);
    if (const std::optional<QString> anchor = BriefingRules::anchorSubjectOf(item)) {
        QCoro::Task<std::optional<QString>> lookup = m_params.latestReportFor(*anchor);
        const std::optional<QString> reportId = co_await std::move(lookup);
        if (!self) {
            co_return;
        }
        if (reportId && !reportId->isEmpty()) {
            if (m_params.onOpenRoute) {
                m_params.onOpenRoute(QStringLiteral("/reports/") +
                                     RepositoryConventions::pathSegment(*reportId));
            }
            co_return;
        }
    }
    if (!route.isEmpty() && m_params.onOpenRoute) {
        m_params.onOpenRoute(route);
    }
}

void DashboardBriefingView::rebuild()
{
    const QList<HomeWidget>& cards = m_params.cards;
    const std::optional<qsizetype> heroAt = BriefingRules::pickHero(cards);
    m_heroId = heroAt ? std::optional<QString>(cards.at(*heroAt).id()) : std::nullopt;
    m_hero = heroAt ? BriefingRules::heroContent(cards.at(*heroAt)) : BriefingRules::HeroContent{};
    m_colors = BriefingRules::assignModuleColors(cards);
    m_bands = BriefingRules::railBands(
        BriefingRules::railEntries(cards, m_heroId, m_params.config, m_params.moduleShape));
    m_goals = BriefingRules::goalsCard(cards);
    if (!m_content || m_contentZoom != ZoomScope::px(this, 1000)) {
        buildContent();
    }
    // The expanded view lives on while its card is listed, with what it fetched.
    if (m_expanded && (!m_expandedId || m_expanded->cardId() != *m_expandedId)) {
        m_expanded = nullptr;
    }

    QList<SlotSpec> wanted;
    bool expandedListed = false;
    QPointer<DashboardBriefingView> self(this);
    const auto gap = [&wanted](const QString& key, double logical, QWidget* zoomOf) {
        wanted.append({key, nullptr, ZoomScope::pxi(zoomOf, logical)});
    };
    if (heroAt) {
        const HomeWidget hero = cards.at(*heroAt);
        wanted.append({QStringLiteral("hero\x1f") + heroKey(),
                       [self, hero] { return self->heroCard(hero); }});
        gap(QStringLiteral("gap:hero"), 32, m_content);
    }
    for (const BriefingRules::RailBand& band : std::as_const(m_bands)) {
        const QString bandKey = band.label.value_or(QString());
        if (band.label) {
            const QString label = *band.label;
            wanted.append(
                {QStringLiteral("band\x1f") + label, [label] { return quietLabel(label); }});
            gap(QStringLiteral("gap:band\x1f") + bandKey, 8, m_content);
        }
        for (int i = 0; i < band.entries.size(); ++i) {
            const BriefingRules::RailEntry& entry = band.entries.at(i);
            const QString id = entry.card.id();
            if (i > 0) {
                gap(QStringLiteral("gap:row\x1f") + id, 8, m_content);
            }
            wanted.append({QStringLiteral("row\x1f") + id + QChar(0x1F) + railRowKey(entry),
                           [self, entry] { return self->railRow(entry); }});
            if (m_expandedId && *m_expandedId == id) {
                expandedListed = true;
                if (m_expanded) {
                    m_expanded->setCard(entry.card, m_colors);
                }
                wanted.append({QStringLiteral("open\x1f") + id,
                               [self, entry] { return self->expandedRow(entry); }});
            }
        }
        gap(QStringLiteral("gap:end\x1f") + bandKey, 24, m_content);
    }
    if (m_goals) {
        const HomeWidget goals = *m_goals;
        wanted.append({QStringLiteral("goals\x1f") + goals.id() + QChar(0x1F) + goals.title() +
                           QChar(0x1F) + QString::fromStdString(goals.metadata().dump()),
                       [self, goals] {
                           self->m_goalLabels.clear();
                           return self->goalsBand(goals);
                       }});
    } else {
        m_goalLabels.clear();
    }
    wanted.append({QStringLiteral("stretch"), nullptr, -1});
    settleGeometry(placeSlots(wanted));
    if (!expandedListed) {
        // Not listed any more: the view goes with its row, and a return opens a new one.
        m_expanded = nullptr;
    }
    m_drawnExpandedId = m_expandedId;
}

void DashboardBriefingView::settleGeometry(const QList<QWidget*>& unshown)
{
    // The content, the column and the rows each take their new place once, top-down, before the
    // new rows are shown: the next frame then repaints only the rows that moved or came. Laid out
    // bottom-up, or by showing a row first (which lays out every layout above it at once), the
    // column would first squeeze its rows into its old height (the hero shrinks, every row
    // moves up) and put them back a moment later, and the whole rail would be painted again.
    if (m_content && isVisible()) {
        // The content's layout asks the column anew, and the scroll area sizes the content from
        // it; only then the content places the column and the column its rows.
        m_column->parentWidget()->updateGeometry();
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_scroll, &request);
        m_content->layout()->activate();
        m_column->activate();
        // Once more from the sizes the layouts now hold; nothing moves when the first was right.
        QCoreApplication::sendEvent(m_scroll, &request);
    }
    // Shown where they now stand; while the rail is out of view, they come up with it.
    for (QWidget* row : unshown) {
        row->show();
        QSizePolicy policy = row->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        row->setSizePolicy(policy);
    }
}

void DashboardBriefingView::buildContent()
{
    for (qsizetype i = m_slots.size() - 1; i >= 0; --i) {
        dropSlot(i);
    }
    m_expanded = nullptr;
    // Neither the content nor the column paints anything of its own: as a row arrives and they
    // grow, only what comes into view is painted, and the rows that move repaint themselves.
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_StaticContents);
    auto* centre = row(content, 24, 20, 24, 20);
    auto* columnWidget = new QWidget;
    columnWidget->setAttribute(Qt::WA_StaticContents);
    columnWidget->setMaximumWidth(ZoomScope::pxi(columnWidget, kMaxWidth));
    m_column = column(columnWidget, 0, 0, 0, 0, 0);
    centre->addWidget(columnWidget, 1);
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(content);
    // The scroll area turns the fill on; the rail shows the page's ground, painted once below.
    content->setAutoFillBackground(false);
    if (old) {
        old->hide();
        old->deleteLater();
    }
    m_content = content;
    m_contentZoom = ZoomScope::px(this, 1000);
}

void DashboardBriefingView::dropSlot(qsizetype at)
{
    Slot gone = m_slots.takeAt(at);
    if (gone.spacer) {
        m_column->removeItem(gone.spacer);
        delete gone.spacer;
    } else if (gone.widget) {
        m_column->removeWidget(gone.widget);
        // Out of the rail now, deleted later: a tap inside the row may be what is running.
        gone.widget->hide();
        gone.widget->setParent(nullptr);
        gone.widget->deleteLater();
    }
}

QList<QWidget*> DashboardBriefingView::placeSlots(QList<SlotSpec> wanted)
{
    QList<QWidget*> made;
    // Keys that repeat get their count, so each names one item from build to build.
    QSet<QString> keys;
    for (SlotSpec& spec : wanted) {
        const QString base = spec.key;
        for (int n = 2; keys.contains(spec.key); ++n) {
            spec.key = base + QLatin1Char('#') + QString::number(n);
        }
        keys.insert(spec.key);
    }
    for (qsizetype i = m_slots.size() - 1; i >= 0; --i) {
        if (!keys.contains(m_slots.at(i).key) || (!m_slots.at(i).spacer && !m_slots.at(i).widget)) {
            dropSlot(i);
        }
    }
    for (qsizetype at = 0; at < wanted.size(); ++at) {
        const SlotSpec& spec = wanted.at(at);
        if (at < m_slots.size() && m_slots.at(at).key == spec.key) {
            continue;
        }
        qsizetype found = -1;
        for (qsizetype j = at + 1; j < m_slots.size(); ++j) {
            if (m_slots.at(j).key == spec.key) {
                found = j;
                break;
            }
        }
        if (found >= 0) {
            // Moved: the same widget or spacing, taken out and put back here.
            Slot moved = m_slots.takeAt(found);
            QLayoutItem* item = m_column->takeAt(int(found));
            m_column->insertItem(int(at), item);
            m_slots.insert(at, std::move(moved));
            continue;
        }
        Slot slot;
        slot.key = spec.key;
        if (spec.make) {
            slot.widget = spec.make();
            // Hidden until settleGeometry() has put it in place, and counted by the column
            // meanwhile, so that the settled geometry already holds the new row. Made above the
            // column's top: what it marks for repainting as it joins (its shadow is stacked under
            // it then, hidden or not) lies outside the column and paints nothing.
            slot.widget->hide();
            slot.widget->move(0, -slot.widget->height() - kMadeAbove);
            QSizePolicy policy = slot.widget->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            slot.widget->setSizePolicy(policy);
            m_column->insertWidget(int(at), slot.widget);
            made.append(slot.widget);
        } else {
            if (spec.spacing < 0) {
                m_column->insertStretch(int(at), 1);
            } else {
                m_column->insertSpacing(int(at), spec.spacing);
            }
            slot.spacer = m_column->itemAt(int(at))->spacerItem();
        }
        m_slots.insert(at, std::move(slot));
    }
    return made;
}

QWidget* DashboardBriefingView::expandedRow(const BriefingRules::RailEntry& entry)
{
    if (!m_expanded) {
        m_expanded = new ExpandedTabbedView(entry.card, m_params.buildTile, m_params.updateTile,
                                            m_colors, m_params.requests);
    }
    auto* indent = new QWidget;
    auto* indentLayout = column(indent, 20, 8, 0, 8);
    indentLayout->addWidget(m_expanded);
    return indent;
}

QWidget* DashboardBriefingView::heroCard(const HomeWidget& card)
{
    const QColor tone = HomeQueueColours::heroTone(m_hero.tone);
    auto* surface = new ElegantCard;
    surface->setObjectName(QStringLiteral("briefingHero"));
    surface->setAccessibleName(QStringLiteral("Right now: ") + m_hero.title);
    surface->setAccent(tone);
    surface->setElevation(ElegantElevation::lifted);
    surface->setRadius(6);
    surface->setPadding(QMarginsF());
    auto* wash = new HeroWash(tone);
    auto* layout = column(wash, 24, 20, 24, 20, 0);
    layout->addWidget(quietLabel(QStringLiteral("Right now")));
    layout->addSpacing(ZoomScope::pxi(wash, 6));
    layout->addWidget(text(m_hero.title, TextStyles::sheetHeading.withSize(22), kPrimary, true));
    if (!m_hero.seeing.isEmpty()) {
        layout->addSpacing(ZoomScope::pxi(wash, 16));
        layout->addWidget(quietLabel(QStringLiteral("What I am seeing")));
        layout->addSpacing(ZoomScope::pxi(wash, 6));
        for (const QString& bullet : m_hero.seeing) {
            layout->addWidget(text(bullet, TextStyles::reportText, kSecondary, true));
        }
    }
    if (m_hero.doingNext) {
        layout->addSpacing(ZoomScope::pxi(wash, 16));
        layout->addWidget(quietLabel(QStringLiteral("What I would do next")));
        layout->addSpacing(ZoomScope::pxi(wash, 6));
        layout->addWidget(text(*m_hero.doingNext, TextStyles::reportText, kPrimary, true));
    }
    if (!m_hero.actions.isEmpty()) {
        layout->addSpacing(ZoomScope::pxi(wash, 20));
        auto* actions = new QWidget;
        auto* flow = new WrapLayout(actions, 12, 8);
        QPointer<DashboardBriefingView> self(this);
        for (int i = 0; i < m_hero.actions.size(); ++i) {
            const SuggestedAction& action = m_hero.actions.at(i);
            const auto press = [self, i] {
                if (self) {
                    self->pressHeroAction(i);
                }
            };
            if (i == 0) {
                auto* primary = new PrimaryButton(action.actionLabel, press);
                primary->setHeight(44);
                primary->setRadius(CornerRadii::all(8));
                primary->setAccessibleName(action.actionLabel);
                flow->addWidget(primary);
            } else {
                auto* plain = new TextActionButton(action.actionLabel, TextStyles::labelStrong,
                                                   kSecondary, press);
                plain->setAccessibleName(action.actionLabel);
                flow->addWidget(plain);
            }
        }
        layout->addWidget(actions);
    }
    Q_UNUSED(card);
    surface->setChild(wash);
    return surface;
}

QString DashboardBriefingView::heroKey() const
{
    const QChar sep(0x1F);
    QStringList parts{m_heroId.value_or(QStringLiteral("-")), QString::number(int(m_hero.tone)),
                      m_hero.title, m_hero.seeing.join(sep),
                      m_hero.doingNext.value_or(QStringLiteral("-"))};
    for (const SuggestedAction& action : m_hero.actions) {
        parts << action.title << action.actionLabel << action.route;
    }
    return parts.join(sep);
}

QString DashboardBriefingView::railRowKey(const BriefingRules::RailEntry& entry) const
{
    const HomeWidget& card = entry.card;
    const QColor module = BriefingRules::colorForModule(BriefingRules::moduleIdOf(card), m_colors);
    // Only whether it is open: the chevron turns when that changes, and a row drawn open stays.
    const bool open = m_expandedId && *m_expandedId == card.id();
    const QChar sep(0x1F);
    return QStringList{QString::number(entry.count),
                       entry.label,
                       entry.detail ? QStringLiteral("+") + *entry.detail : QStringLiteral("-"),
                       entry.quiet ? QStringLiteral("q") : QStringLiteral("n"),
                       QString::number(module.rgba()),
                       card.iconAsset().value_or(QString()),
                       QString::number(quint32(card.icon())),
                       open ? QStringLiteral("o") : QStringLiteral("c"),
                       QString::number(ZoomScope::px(this, 1000))}
        .join(sep);
}

QWidget* DashboardBriefingView::railRow(const BriefingRules::RailEntry& entry)
{
    const double a = entry.quiet ? 0.55 : 1.0;
    const QColor module =
        BriefingRules::colorForModule(BriefingRules::moduleIdOf(entry.card), m_colors);
    const bool open = m_expandedId && *m_expandedId == entry.card.id();
    auto* surface = new ElegantCard;
    surface->setObjectName(QStringLiteral("railRow:") + entry.card.id());
    surface->setRadius(6);
    surface->setPadding(QMarginsF());
    surface->setAccessibleName(entry.label +
                               (entry.detail ? QStringLiteral(", ") + *entry.detail : QString()));
    const QString id = entry.card.id();
    QPointer<DashboardBriefingView> self(this);
    surface->setOnTap([self, id] {
        if (self) {
            self->toggleExpanded(id);
        }
    });
    auto* body = new QWidget;
    auto* line = row(body, 0, 0, 14, 0, 10);
    // The module colour, lifted in the dark theme where the darkest palette entries vanish.
    const Colour moduleInk = [module, a](const QWidget* w) {
        return AppTheme::withOpacity(HomeQueueColours::moduleInk(w, module), a);
    };
    auto* strip = new FilledBlock(moduleInk, {}, 0);
    strip->setFixedWidth(ZoomScope::pxi(strip, 4));
    line->addWidget(strip);
    auto* inner = new QWidget;
    auto* innerLine = row(inner, 4, 12, 0, 12, 10);
    innerLine->addWidget(moduleIcon(entry.card, moduleInk));
    if (entry.count > 0) {
        innerLine->addWidget(
            fitted(QString::number(entry.count), TextStyles::labelStrong, faded(kPrimary, a)));
    }
    innerLine->addWidget(fitted(entry.label, TextStyles::labelMedium, faded(kPrimary, a)));
    if (entry.detail) {
        innerLine->addWidget(
            fitted(QStringLiteral("\u00B7"), TextStyles::labelMedium, faded(kSecondary, 0.5 * a)));
        innerLine->addWidget(text(*entry.detail, TextStyles::labelMedium, faded(kSecondary, a)), 1);
    } else {
        innerLine->addStretch(1);
    }
    // A quarter turn clockwise over 180 ms as the row opens (and back as it closes).
    const bool wasOpen = m_drawnExpandedId && *m_drawnExpandedId == entry.card.id();
    innerLine->addWidget(new TurningChevron(AppIcons::chevronRight, 18, faded(kSecondary, 0.7 * a),
                                            wasOpen ? 90 : 0, open ? 90 : 0, 180));
    line->addWidget(inner, 1);
    surface->setChild(body);
    return surface;
}

QWidget* DashboardBriefingView::goalsBand(const HomeWidget& card)
{
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("briefingGoals"));
    auto* layout = column(band, 0, 0, 0, 0, 8);
    layout->addWidget(quietLabel(QStringLiteral("Where you stand")));
    const QList<HomeWidgetPreviewItem> items = HomeWidgetPreview::previewItems(card);
    QPointer<DashboardBriefingView> self(this);
    const Timestamp now = Timestamp::now();
    for (int i = 0; i < items.size(); ++i) {
        const HomeWidgetPreviewItem& item = items.at(i);
        const QString status = BriefingRules::goalStatusOf(item);
        const QColor statusColor = HomeQueueColours::goalStatus(this, status);
        const std::optional<QString> label = BriefingRules::goalStatusLabel(status);
        const std::optional<QString> horizon = BriefingRules::daysToHorizonLabel(item, now);
        m_goalLabels.append(
            QStringList{item.title(), label.value_or(QString()), horizon.value_or(QString())}.join(
                QLatin1Char('|')));
        auto* surface = new InkTapSurface;
        surface->setRadius(CornerRadii::all(6));
        surface->setAccessibleName(item.title());
        surface->setOnTap([self, i] {
            if (self) {
                AsyncErrors::detach(self->openGoal(i));
            }
        });
        auto* outer = row(surface, 0, 0, 0, 0);
        auto* fill = new FilledBlock([](const QWidget* w) { return AppTheme::bgCard(w); }, {}, 6);
        fill->setOutline(fixed(AppTheme::withOpacity(statusColor, 0.45)), 1.2);
        auto* line = row(fill, 14, 12, 12, 12, 10);
        line->addWidget(new PaintBox(QSizeF(10, 10),
                                     [statusColor](QPainter& p, const QRectF& r, const QWidget*) {
                                         p.setPen(Qt::NoPen);
                                         p.setBrush(statusColor);
                                         p.drawEllipse(r);
                                     }));
        line->addWidget(text(item.title(), TextStyles::labelMedium, kPrimary), 1);
        if (label) {
            line->addWidget(fitted(*label, TextStyles::labelStrong, fixed(statusColor)));
        }
        if (horizon) {
            line->addWidget(
                fitted(QStringLiteral("\u00B7  ") + *horizon, TextStyles::labelMedium, kSecondary));
        }
        line->addWidget(new LineIconView(AppIcons::chevronRight, 18, kSecondary));
        outer->addWidget(fill);
        layout->addWidget(surface);
    }
    return band;
}
