#include "widgets/home_v2/mobile_widget_carousel.h"

#include "config/brand_config.h"
#include "models/home_widget_visuals.h"
#include "state/dashboard_config_view_model.h"
#include "state/dashboard_widget_ordering.h"
#include "state/navigation_sink.h"
#include "state/scope_context_view_model.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/motion.h"
#include "theme/text_style.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/elegant_draggable_sheet.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_sheet_scroll_link.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/shell/scope_switcher_rows.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "widgets/home_v2/tile_parts.h"
#include "widgets/home_v2/widget_tile.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVariantAnimation>

#include <cmath>
#include <optional>

namespace {
namespace CarouselLocal {

constexpr double kRowHeight = 76;
constexpr int kDragThreshold = 12;

void setOpacity(QWidget* widget, double opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// The opacity a header control is drawn at now; none for a control without its fade yet.
std::optional<double> drawnOpacity(const QWidget* widget)
{
    const auto* effect =
        widget ? qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect()) : nullptr;
    return effect ? std::optional<double>(effect->opacity()) : std::nullopt;
}

// Shown or invisible and inert; keeps its room so the header does not jump. Given the opacity
// the control it replaces was drawn at, it fades from there over 200 ms (the header is rebuilt on
// every change); it takes or leaves the pointer at once.
void setPresent(QWidget* widget, bool present, double opacity,
                std::optional<double> from = std::nullopt)
{
    constexpr int kFadeMs = 200;
    const double target = present ? opacity : 0.0;
    setOpacity(widget, from.value_or(target));
    if (from && *from != target) {
        auto* fade = new QPropertyAnimation(widget->graphicsEffect(), "opacity", widget);
        QObject::connect(fade, &QAbstractAnimation::finished, fade, &QObject::deleteLater);
        Motion::run(fade, *from, target, kFadeMs, QEasingCurve::Linear);
    }
    widget->setEnabled(present);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, !present);
    widget->setFocusPolicy(present ? Qt::TabFocus : Qt::NoFocus);
}

bool isInside(const QObject* object, const QWidget* ancestor)
{
    for (const QObject* o = object; o; o = o->parent()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

QCoro::Task<void> focusScope(QPointer<ScopeContextViewModel> scope, std::optional<QString> id)
{
    if (!scope) {
        co_return;
    }
    try {
        co_await scope->setCurrent(std::move(id));
    } catch (const std::exception& error) {
        consolePrint(lcDash(), QStringLiteral("[MobileWidgetCarousel] Scope change failed: ") +
                                   QString::fromUtf8(error.what()));
    }
}

// The skeleton of a rich card while the first cards are compiled, drawn from the kit's blocks on
// the clean card (padding 20): a header of a 44 block, a bar and an 18 dot; three list rows of a
// 36 block, two lines and a trailing bar (36, 48, 36 wide); two thin accent lines; and, at the
// foot, a 44-high block in the brand. Bars in the overlay ink at 8 %, as the task placeholders.
QWidget* skeletonCard()
{
    const SkeletonStyle& style = SkeletonStyles::taskCard;
    // A row of a stretching block and a fixed-width block at its right end.
    const auto row = [&style](QList<SkeletonShape> left, QList<SkeletonShape> right,
                              double rightWidth, double height) {
        auto* line = new PaddedBox(Qt::Horizontal, QMarginsF());
        line->box()->addWidget(new SkeletonBlock(std::move(left), style, height), 1);
        auto* end = new SkeletonBlock(std::move(right), style, height);
        end->setFixedWidth(ZoomScope::pxi(end, rightWidth));
        line->box()->addWidget(end);
        return line;
    };
    auto* column = new PaddedBox(Qt::Vertical, QMarginsF());
    QBoxLayout* box = column->box();
    box->addWidget(
        row({SkeletonShape::block({0, 0, 44, 44}, 10), SkeletonShape::bar({56, 15, -12, 14})},
            {SkeletonShape::circle({0, 13, 18, 18})}, 18, 44));
    box->addSpacing(ZoomScope::pxi(column, 24));
    const double trailing[3] = {36, 48, 36};
    for (int i = 0; i < 3; ++i) {
        box->addWidget(
            row({SkeletonShape::block({0, 0, 36, 36}, 8), SkeletonShape::bar({48, 6, -16, 10}, 3),
                 SkeletonShape::bar({48, 22, 160, 8}, 3)},
                {SkeletonShape::bar({0, 12, trailing[i], 12})}, trailing[i], 36));
        // 16 between the rows, 28 above the accent lines.
        box->addSpacing(ZoomScope::pxi(column, i < 2 ? 16 : 28));
    }
    box->addWidget(
        new SkeletonBlock({SkeletonShape::tinted({0, 0, 0, 9}, 4, &KeldTokens::accent, 0.12),
                           SkeletonShape::tinted({0, 17, 240, 9}, 4, &KeldTokens::accent, 0.10)},
                          style, 26));
    box->addStretch(1);
    box->addWidget(new SkeletonBlock(
        {SkeletonShape::tinted({0, 0, 0, 44}, 10, &KeldTokens::brand, 0.08)}, style, 44));
    auto* card = new CleanContainer(column);
    card->setPadding(QMarginsF(20, 20, 20, 20));
    card->setAccessibleName(QStringLiteral("Loading cards"));
    return card;
}

} // namespace CarouselLocal
} // namespace

MobileWidgetCarousel::MobileWidgetCarousel(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Home cards"));
    m_header = new QWidget(this);
    m_viewport = new QWidget(this);
    m_pageAnimation = new QVariantAnimation(this);
    connect(m_pageAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOffset(value.toDouble()); });
    m_breathAnimation = new QVariantAnimation(this);
    m_breathAnimation->setStartValue(0.0);
    m_breathAnimation->setEndValue(1.0);
    m_breathAnimation->setLoopCount(-1);
    connect(
        m_breathAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            const double t = value.toDouble();
            const double phase = t < 0.5 ? t * 2 : (1 - t) * 2;
            m_breath = 0.3 + 0.7 * QEasingCurve(QEasingCurve::InOutSine).valueForProgress(phase);
            if (m_monogram) {
                CarouselLocal::setOpacity(m_monogram, m_breath);
            }
        });
    qApp->installEventFilter(this);
    rebuild();
}

MobileWidgetCarousel::~MobileWidgetCarousel()
{
    qApp->removeEventFilter(this);
}

int MobileWidgetCarousel::capForHeight(const HomeWidget& card, double pageHeight)
{
    double reserved = 100;
    if (HomeWidgetPreview::previewVisual(card)) {
        reserved += 240;
    }
    if (!HomeWidgetPreview::suggestedActions(card).isEmpty()) {
        reserved += 116;
    }
    reserved += 44;
    const double available = pageHeight - reserved;
    if (available <= 0) {
        return 2;
    }
    return std::clamp(static_cast<int>(std::floor(available / CarouselLocal::kRowHeight)), 2, 8);
}

QString MobileWidgetCarousel::headerText(bool compiling, bool refreshing, int position, int count)
{
    if (compiling) {
        return QStringLiteral("COMPILING INSIGHTS  …");
    }
    const QString figures =
        QString::number(position) + QStringLiteral(" / ") + QString::number(count);
    return (refreshing ? QStringLiteral("REFRESHING  ·  ") : QStringLiteral("INSIGHTS  ·  ")) +
           figures;
}

void MobileWidgetCarousel::setConfig(Config config)
{
    const bool scopeChanged = config.scope != m_config.scope;
    const bool configChanged = config.config != m_config.config;
    m_config = std::move(config);
    if (!m_config.go) {
        m_config.go = [](const QString& location) { NavigationSink::instance().go(location); };
    }
    if (scopeChanged) {
        disconnect(m_scopeConnection);
        if (m_config.scope) {
            m_scopeConnection = connect(m_config.scope, &ScopeContextViewModel::changed, this,
                                        [this] { rebuildHeader(); });
        }
    }
    if (configChanged) {
        disconnect(m_configConnection);
        if (m_config.config) {
            // Pins, hidden cards and order decide which cards show.
            m_configConnection = connect(m_config.config, &DashboardConfigViewModel::changed, this,
                                         [this] { rebuild(); });
        }
    }
    rebuild();
}

QList<HomeWidget> MobileWidgetCarousel::visibleCards() const
{
    QList<HomeWidget> visible;
    for (const auto& card : m_config.cards) {
        if (shouldRenderHomeWidget(card, m_config.config, m_config.moduleShape)) {
            visible.append(card);
        }
    }
    return visible;
}

bool MobileWidgetCarousel::isBreathing() const
{
    return m_config.loading || m_config.refreshing;
}

bool MobileWidgetCarousel::showsNothing() const
{
    return m_visible.isEmpty() && !m_config.loading;
}

QString MobileWidgetCarousel::positionText() const
{
    return m_text ? m_text->text() : QString();
}

QWidget* MobileWidgetCarousel::headerButton(const QString& name) const
{
    for (QWidget* button : {m_prev, m_next, m_scopeButton}) {
        if (button && button->isEnabled() &&
            (button->accessibleName() == name || button->toolTip() == name)) {
            return button;
        }
    }
    return nullptr;
}

QWidget* MobileWidgetCarousel::scopeButton() const
{
    return m_scopeButton;
}

WidgetTile* MobileWidgetCarousel::tileAt(int index) const
{
    return index >= 0 && index < m_tiles.size() ? m_tiles.at(index).data() : nullptr;
}

WidgetTile* MobileWidgetCarousel::currentTile() const
{
    return tileAt(m_index);
}

void MobileWidgetCarousel::updateBreathing()
{
    // Up over 4 s and down over the next 4, ease-in-out both ways; still with less motion.
    if (isBreathing() && Motion::repeat(m_breathAnimation, 2 * kBreathMs)) {
        return;
    }
    if (m_breathAnimation->state() == QAbstractAnimation::Running) {
        m_breathAnimation->stop();
    }
    m_breath = 1.0;
    if (m_monogram) {
        CarouselLocal::setOpacity(m_monogram, 1.0);
    }
}

void MobileWidgetCarousel::rebuild()
{
    updateBreathing();
    m_visible = visibleCards();
    const int n = static_cast<int>(m_visible.size());
    if (n == 0) {
        m_index = 0;
    } else if (m_index >= n) {
        // The cards shrank under the current page: the last one becomes current at once.
        m_index = n - 1;
        m_pageAnimation->stop();
        m_offset = m_index;
    }
    // Without a card to show and nothing compiling the carousel draws nothing at all.
    m_header->setVisible(!showsNothing());
    // The pages: reused by card id, updated in place.
    QHash<QString, QPointer<QWidget>> oldPages;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i) && i < m_tiles.size() && m_tiles.at(i)) {
            oldPages.insert(m_tiles.at(i)->params().card.id(), m_pages.at(i));
        } else if (m_pages.at(i)) {
            m_pages.at(i)->deleteLater();
        }
    }
    m_pages.clear();
    m_tiles.clear();
    for (int i = 0; i < n; ++i) {
        m_pages.append(oldPages.take(m_visible.at(i).id()));
        m_tiles.append(m_pages.last() ? m_pages.last()->findChild<WidgetTile*>() : nullptr);
    }
    for (const auto& stale : std::as_const(oldPages)) {
        if (stale) {
            stale->hide();
            stale->deleteLater();
        }
    }
    if (m_skeleton && !(m_config.loading && n == 0)) {
        m_skeleton->deleteLater();
        m_skeleton = nullptr;
    }
    if (!m_skeleton && m_config.loading && n == 0) {
        m_skeleton = buildSkeleton();
    }
    rebuildHeader();
    buildVisiblePages();
    placePages();
}

void MobileWidgetCarousel::rebuildHeader()
{
    const int n = static_cast<int>(m_visible.size());
    const int position = n == 0 ? 0 : std::clamp(m_index + 1, 1, n);
    const bool compiling = m_config.loading && n == 0;
    const bool refreshing = m_config.refreshing && n > 0;
    const std::optional<double> prevWas = CarouselLocal::drawnOpacity(m_prev);
    const std::optional<double> nextWas = CarouselLocal::drawnOpacity(m_next);
    const std::optional<double> scopeWas = CarouselLocal::drawnOpacity(m_scopeButton);
    delete m_header->layout();
    qDeleteAll(m_header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_prev = m_next = m_scopeButton = nullptr;
    auto* row = TileParts::row(m_header, 0, 0, 0, 0);
    m_header->setFixedHeight(ZoomScope::pxi(this, 44));
    row->addStretch(1);
    m_monogram = new AssetIconView(BrandConfig::asset(QStringLiteral("monogram.svg")), 32,
                                   [this](const QWidget* w) {
                                       if (isBreathing()) {
                                           if (AppTheme::isDark(w)) {
                                               return AppTheme::txtSecondary(w);
                                           }
                                           QColor c = HomeTileColours::brandIndigo();
                                           c.setAlphaF(0.8);
                                           return c;
                                       }
                                       QColor c = AppTheme::txtPrimary(w);
                                       c.setAlphaF(c.alphaF() * 0.85);
                                       return c;
                                   });
    CarouselLocal::setOpacity(m_monogram, isBreathing() ? m_breath : 1.0);
    m_text = new StyledTextLabel(headerText(compiling, refreshing, position, n),
                                 TextStyles::labelLarge.withSpacing(1.6).withHeight(1.2),
                                 [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_text->setAccessibleName(m_text->text());
    if (compiling) {
        row->addWidget(m_monogram, 0, Qt::AlignVCenter);
        row->addSpacing(ZoomScope::pxi(this, 10));
        row->addWidget(m_text, 0, Qt::AlignVCenter);
        row->addStretch(1);
        return;
    }
    QPointer<MobileWidgetCarousel> self(this);
    const auto chevron = [&](const AppIcon& icon, const QString& tip, bool enabled,
                             std::optional<double> was, std::function<void()> go) {
        auto* button = new TopBarIconButton(icon, tip, this, std::move(go));
        button->setToolTip(tip);
        button->setMinimumSize(ZoomScope::pxi(this, 36), ZoomScope::pxi(this, 36));
        CarouselLocal::setPresent(button, enabled, 0.55, was);
        return button;
    };
    row->addSpacing(ZoomScope::pxi(this, 40));
    m_prev = chevron(AppIcons::chevronLeft, QStringLiteral("Previous insight"),
                     n > 1 && position > 1, prevWas, [this] { goPrev(); });
    row->addWidget(m_prev, 0, Qt::AlignVCenter);
    row->addSpacing(ZoomScope::pxi(this, 6));
    row->addWidget(m_monogram, 0, Qt::AlignVCenter);
    row->addSpacing(ZoomScope::pxi(this, 10));
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    row->addSpacing(ZoomScope::pxi(this, 6));
    m_next = chevron(AppIcons::chevronRight, QStringLiteral("Next insight"), n > 1 && position < n,
                     nextWas, [this] { goNext(); });
    row->addWidget(m_next, 0, Qt::AlignVCenter);
    row->addSpacing(ZoomScope::pxi(this, 4));
    const bool hasSubjects = m_config.scope && !m_config.scope->availableSubjects().isEmpty();
    const std::optional<Subject> focused =
        m_config.scope ? m_config.scope->currentSubject() : std::nullopt;
    auto* target = new AssetIconView(QStringLiteral("assets/icons/target.svg"), 18,
                                     [active = focused.has_value()](const QWidget* w) {
                                         return active ? HomeTileColours::editAccent()
                                                       : AppTheme::txtSecondary(w);
                                     });
    auto* scope = new TextActionButton(target, [self] {
        if (self) {
            self->openScopeSwitcher();
        }
    });
    scope->setPadding(QMarginsF(9, 9, 9, 9));
    const QString tip =
        focused ? QStringLiteral("Focused on ") + focused->name() : QStringLiteral("What you run");
    scope->setToolTip(tip);
    scope->setAccessibleName(hasSubjects ? tip : QString());
    CarouselLocal::setPresent(scope, hasSubjects, 1.0, scopeWas);
    m_scopeButton = scope;
    row->addWidget(scope, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

void MobileWidgetCarousel::openScopeSwitcher()
{
    QPointer<ScopeContextViewModel> scope = m_config.scope;
    if (!scope) {
        return;
    }
    QPointer<MobileWidgetCarousel> self(this);
    const auto go = m_config.go;
    ElegantDraggableSheetBuilder builder =
        [scope, self, go](QWidget*, ElegantSheetScrollLink* link) -> QWidget* {
        auto* area = new QScrollArea;
        ThemedScrollBar::install(area);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->viewport()->setAutoFillBackground(false);
        QPointer<QScrollArea> guard(area);
        const auto close = [guard] {
            if (ElegantRoute* route = guard ? ElegantRoute::of(guard) : nullptr) {
                route->pop();
            }
        };
        auto* rows = new ScopeSwitcherRows(
            scope ? scope->availableSubjects() : QList<Subject>(),
            scope ? scope->currentSubjectId() : std::nullopt,
            [close, scope] {
                close();
                CarouselLocal::focusScope(scope, std::nullopt);
            },
            [close, scope](const Subject& subject) {
                close();
                CarouselLocal::focusScope(scope, subject.id());
            },
            [close, self, go] {
                close();
                if (self && go) {
                    go(QStringLiteral("/profile/operates-subjects"));
                }
            });
        area->setWidget(rows);
        if (link) {
            link->attach(area);
        }
        return area;
    };
    ElegantDraggableSheetOptions options;
    options.initialSize = 0.45;
    options.maxSize = 0.75;
    (void)showElegantDraggableSheetValue(this, std::move(builder), options);
}

int MobileWidgetCarousel::pageWidth() const
{
    return static_cast<int>(width() * kViewportFraction);
}

int MobileWidgetCarousel::pageHeight() const
{
    return m_viewport->height();
}

QWidget* MobileWidgetCarousel::buildPage(const HomeWidget& card)
{
    auto* area = new QScrollArea(m_viewport);
    ThemedScrollBar::install(area);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    WidgetTile::Params params;
    params.card = card;
    auto* tile = new WidgetTile(std::move(params));
    area->setWidget(tile);
    area->show();
    return area;
}

void MobileWidgetCarousel::buildVisiblePages()
{
    const double logicalHeight = pageHeight() / ZoomScope::px(this, 1.0);
    for (int i = 0; i < m_visible.size(); ++i) {
        const bool near = std::abs(i - m_offset) < 1.5 || i == m_index;
        if (!near) {
            continue;
        }
        const HomeWidget& card = m_visible.at(i);
        if (!m_pages.at(i)) {
            m_pages[i] = buildPage(card);
            m_tiles[i] = m_pages.at(i)->findChild<WidgetTile*>();
        }
        WidgetTile* tile = m_tiles.at(i);
        if (!tile) {
            continue;
        }
        WidgetTile::Params params;
        params.card = card;
        params.size = WidgetTileSize::large;
        params.isDismissing = m_config.dismissingIds.contains(card.id());
        params.isRefreshing = m_config.resyncingIds.contains(card.id());
        params.fillHeight = true;
        params.sectioned = true;
        params.requests = m_config.requests;
        const auto onTap = m_config.onTap;
        if (onTap) {
            params.onTap = [onTap, card] { onTap(card); };
        }
        const auto onDismiss = m_config.onDismiss;
        if (onDismiss) {
            params.onDismiss = [onDismiss, id = card.id()](bool persistent) {
                onDismiss(id, persistent);
            };
        }
        const auto onResync = m_config.onResync;
        if (card.supportsResync() && onResync) {
            params.onRefresh = [onResync, card] { onResync(card); };
        }
        const std::optional<QString> shapeId = shapeIdForHomeWidget(card, m_config.moduleShape);
        QPointer<DashboardConfigViewModel> config = m_config.config;
        params.isSticky = shapeId && config && config->isSticky(*shapeId);
        if (shapeId && config) {
            params.onToggleSticky = [config, shape = *shapeId] {
                if (config) {
                    // A refused pin is rolled back by the configuration, whose change redraws.
                    (void)config->setSticky(shape, !config->isSticky(shape));
                }
            };
        }
        params.onReorderDashboard = m_config.onReorder;
        params.onOpenWidgetCatalog = m_config.onEdit;
        params.onOpenRoute = m_config.openRoute;
        const auto openRoute = m_config.openRoute;
        if (openRoute) {
            params.onItemTap = [openRoute](const HomeWidgetPreviewItem& item) {
                if (item.route() && !item.route()->isEmpty()) {
                    openRoute(*item.route());
                }
            };
        }
        params.maxItems = capForHeight(card, logicalHeight);
        tile->setParams(std::move(params));
        tile->setFixedHeight(std::max(1, pageHeight()));
    }
}

QWidget* MobileWidgetCarousel::buildSkeleton()
{
    auto* skeleton = CarouselLocal::skeletonCard();
    skeleton->setParent(m_viewport);
    skeleton->show();
    return skeleton;
}

void MobileWidgetCarousel::placePages()
{
    const int headerHeight = !m_header->isHidden() ? m_header->height() : 0;
    m_header->setGeometry(0, 0, width(), headerHeight);
    const int top = headerHeight + (headerHeight > 0 ? ZoomScope::pxi(this, 6) : 0);
    m_viewport->setGeometry(0, top, width(), std::max(0, height() - top));
    const int w = pageWidth();
    const int inset = (width() - w) / 2;
    const int gap = ZoomScope::pxi(this, 4);
    for (int i = 0; i < m_pages.size(); ++i) {
        if (QWidget* page = m_pages.at(i)) {
            const int x = inset + static_cast<int>(std::lround((i - m_offset) * w));
            page->setGeometry(x + gap, 0, w - 2 * gap, m_viewport->height());
            page->setVisible(x + w > 0 && x < width());
        }
    }
    if (m_skeleton) {
        m_skeleton->setGeometry(inset + gap, 0, w - 2 * gap, m_viewport->height());
    }
}

void MobileWidgetCarousel::setOffset(double pages)
{
    m_offset = pages;
    // The current card changes as soon as the page passes half way.
    const int n = static_cast<int>(m_visible.size());
    const int rounded = n == 0 ? 0 : std::clamp(static_cast<int>(std::lround(pages)), 0, n - 1);
    if (rounded != m_index) {
        m_index = rounded;
        rebuildHeader();
    }
    buildVisiblePages();
    placePages();
}

void MobileWidgetCarousel::showIndex(int index)
{
    const int n = static_cast<int>(m_visible.size());
    if (n == 0) {
        return;
    }
    const int target = std::clamp(index, 0, n - 1);
    Motion::run(m_pageAnimation, m_offset, static_cast<double>(target), kPageMs,
                QEasingCurve::OutCubic);
}

void MobileWidgetCarousel::goNext()
{
    showIndex(m_index + 1);
}

void MobileWidgetCarousel::goPrev()
{
    showIndex(m_index - 1);
}

void MobileWidgetCarousel::settle()
{
    showIndex(m_index);
}

void MobileWidgetCarousel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePages();
    buildVisiblePages();
}

void MobileWidgetCarousel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        event->key() == Qt::Key_Left ? goPrev() : goNext();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_F5 ||
         (event->key() == Qt::Key_R && event->modifiers() & Qt::ControlModifier)) &&
        m_config.onRefresh) {
        m_config.onRefresh();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MobileWidgetCarousel::eventFilter(QObject* watched, QEvent* event)
{
    // Sideways drags anywhere over the pages page the carousel; a drag never ends in a tap.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease) {
        return false;
    }
    if (!isVisible() || m_visible.size() < 2 || !CarouselLocal::isInside(watched, m_viewport)) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF global = mouse->globalPosition();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_dragStart = global;
        m_dragOffset = m_offset;
        setProperty("keldDragging", false);
        return false;
    }
    if (!m_dragStart) {
        return false;
    }
    const double dx = global.x() - m_dragStart->x();
    const bool dragging = property("keldDragging").toBool();
    if (type == QEvent::MouseMove) {
        if (!dragging && std::abs(dx) < CarouselLocal::kDragThreshold) {
            return false;
        }
        setProperty("keldDragging", true);
        m_pageAnimation->stop();
        const double n = static_cast<double>(m_visible.size());
        setOffset(std::clamp(m_dragOffset - dx / std::max(1, pageWidth()), 0.0, n - 1));
        return true;
    }
    m_dragStart.reset();
    if (dragging) {
        setProperty("keldDragging", false);
        settle();
        return true;
    }
    return false;
}
