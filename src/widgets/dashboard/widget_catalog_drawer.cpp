#include "widgets/dashboard/widget_catalog_drawer.h"

#include "state/dashboard_config_view_model.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/motion.h"
#include "theme/text_style.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/barrier_surface.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/window_caption_metrics.h"
#include "theme/zoom_scope.h"
#include "widgets/dashboard/edit_sheet_frame.h"
#include "widgets/dashboard/reorderable_column.h"
#include "widgets/home_v2/tile_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {
namespace CatalogLocal {

using TileParts::Colour;

const QString kTitle = QStringLiteral("Edit widgets");

QString groupTitle(CatalogGroup group)
{
    switch (group) {
    case CatalogGroup::operating:
        return QStringLiteral("Suggested for your business");
    case CatalogGroup::watching:
        return QStringLiteral("Suggested for who you follow");
    case CatalogGroup::available:
        return QStringLiteral("Everything else");
    case CatalogGroup::general:
        break;
    }
    return QStringLiteral("General");
}

Colour dimmed()
{
    return TileParts::faded(TileParts::kSecondary, 0.85);
}

// The pin of an on-dashboard row: 15 pixels, tooltip after 500 ms.
class PinToggle final : public InkTapSurface {
public:
    PinToggle(bool pinned, std::function<void()> onTap)
    {
        const QString tip =
            pinned ? QStringLiteral("Pinned — stays on your dashboard even with nothing to report")
                   : QStringLiteral("Keep on dashboard even when there is nothing to report");
        setToolTip(tip);
        setToolTipDuration(-1);
        setAccessibleName(pinned ? QStringLiteral("Unpin widget") : QStringLiteral("Pin widget"));
        setAccessibleDescription(tip);
        setCursor(Qt::PointingHandCursor);
        auto* layout = TileParts::row(this, 4, 4, 4, 4);
        auto* icon = new LineIconView(pinned ? AppIcons::pin : AppIcons::pinOff, 15,
                                      [pinned](const QWidget* w) {
                                          if (pinned) {
                                              return HomeTileColours::editAccent();
                                          }
                                          QColor c = AppTheme::txtTertiary(w);
                                          c.setAlphaF(c.alphaF() * 0.5);
                                          return c;
                                      });
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(icon);
        setOnTap(std::move(onTap));
        setProperty("keldPinned", pinned);
    }
};

// The side drawer's surface: a barrier of black at 25 % over the window, and the drawer
// sliding in from beyond the right edge over 240 ms (ease-out cubic).
class SideDrawerSurface final : public BarrierSurface {
public:
    static constexpr int kSlideMs = 240;

    explicit SideDrawerSurface(QWidget* drawer)
        : BarrierSurface(&KeldTokens::pickerScrim, nullptr)
        , m_drawer(drawer)
    {
        setAccessibleName(kTitle);
        m_drawer->setParent(this);
        m_slide = new QVariantAnimation(this);
        QObject::connect(m_slide, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& v) {
                             m_t = v.toDouble();
                             place();
                         });
    }
    [[nodiscard]] QRect cardRect() const override { return m_drawer->geometry(); }

protected:
    void place() override
    {
        const int w = width() >= ZoomScope::pxi(this, 720) ? ZoomScope::pxi(this, 380)
                                                           : static_cast<int>(width() * 0.92);
        const int x = width() - w + static_cast<int>((1.0 - m_t) * w);
        m_drawer->setGeometry(x, 0, w, height());
    }
    void showEvent(QShowEvent* event) override
    {
        BarrierSurface::showEvent(event);
        if (!m_started) {
            m_started = true;
            Motion::run(m_slide, 0.0, 1.0, kSlideMs, QEasingCurve::OutCubic);
        }
    }

private:
    QWidget* m_drawer;
    QVariantAnimation* m_slide = nullptr;
    double m_t = 0;
    bool m_started = false;
};

QWidget* frame(WidgetCatalogDrawer* drawer, bool bottomSheet)
{
    auto* panel = new EditSheetFrame::Panel(bottomSheet ? 18 : 0);
    auto* column = TileParts::column(panel, 0, 0, 0, 0);
    if (bottomSheet) {
        column->addWidget(EditSheetFrame::grabberRow());
    } else {
        // The window's caption buttons stay above every surface: the drawer's own close button
        // starts below their strip.
        column->addWidget(new ScaledGap(WindowCaptionMetrics::kHeight));
    }
    auto* header = new QWidget;
    auto* headerLayout = TileParts::row(header, 20, 14, 12, 8, 8);
    headerLayout->addWidget(
        TileParts::text(kTitle, TextStyles::sheetHeading.withSize(20), TileParts::kPrimary), 1);
    auto* close = new TopBarIconButton(AppIcons::close, QStringLiteral("Close"), panel, [panel] {
        if (ElegantRoute* route = ElegantRoute::of(panel)) {
            route->pop();
        }
    });
    close->setToolTip(QStringLiteral("Close"));
    headerLayout->addWidget(close);
    column->addWidget(header);
    column->addWidget(drawer, 1);
    return panel;
}

} // namespace CatalogLocal
} // namespace

WidgetCatalogDrawer::WidgetCatalogDrawer(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setAccessibleName(CatalogLocal::kTitle);
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    m_bodyLayout = TileParts::column(inner, 16, 0, 16, 24);
    scroll->setWidget(inner);
    auto* outer = TileParts::column(this, 0, 0, 0, 0);
    outer->addWidget(scroll);
    if (m_params.options.config) {
        QPointer<WidgetCatalogDrawer> self(this);
        connect(m_params.options.config, &DashboardConfigViewModel::changed, this, [self] {
            if (self && !self->m_loading && !self->m_error) {
                self->rebuild();
            }
        });
    }
    rebuild();
    load();
}

WidgetCatalogDrawer::~WidgetCatalogDrawer() = default;

QList<CatalogEntry> WidgetCatalogDrawer::renderable(const QList<CatalogEntry>& entries,
                                                    const QSet<QString>& modules)
{
    QList<CatalogEntry> kept;
    for (const CatalogEntry& entry : entries) {
        if (entry.moduleId() && modules.contains(*entry.moduleId())) {
            kept.append(entry);
        }
    }
    return kept;
}

WidgetCatalogDrawer::Sections
WidgetCatalogDrawer::sectionsFor(const QList<CatalogEntry>& entries,
                                 const QList<WidgetCustomization>& visible)
{
    Sections sections;
    QSet<QString> onShapes;
    for (const WidgetCustomization& customization : visible) {
        onShapes.insert(customization.shapeId());
        std::optional<CatalogEntry> found;
        for (const CatalogEntry& entry : entries) {
            if (entry.shapeId() == customization.shapeId()) {
                found = entry;
            }
        }
        if (found) {
            sections.onDashboard.append(*found);
        }
    }
    for (const CatalogEntry& entry : entries) {
        if (onShapes.contains(entry.shapeId())) {
            continue;
        }
        switch (entry.group()) {
        case CatalogGroup::operating:
            sections.operating.append(entry);
            break;
        case CatalogGroup::watching:
            sections.watching.append(entry);
            break;
        case CatalogGroup::available:
            sections.available.append(entry);
            break;
        case CatalogGroup::general:
            sections.general.append(entry);
            break;
        }
    }
    return sections;
}

QStringList WidgetCatalogDrawer::movedOrder(QStringList shapeIds, int oldIndex, int newIndex)
{
    if (oldIndex < 0 || oldIndex >= shapeIds.size()) {
        return shapeIds;
    }
    const QString moved = shapeIds.takeAt(oldIndex);
    const int target = std::clamp(oldIndex < newIndex ? newIndex - 1 : newIndex, 0,
                                  static_cast<int>(shapeIds.size()));
    shapeIds.insert(target, moved);
    return shapeIds;
}

QCoro::Task<void> WidgetCatalogDrawer::load()
{
    m_loading = true;
    m_error.reset();
    rebuild();
    QPointer<WidgetCatalogDrawer> self(this);
    auto fetch = m_params.fetchCatalog;
    if (!fetch) {
        fetch = [requests = m_params.options.requests] {
            return HomeCardRequests::orNone(requests).widgetCatalog();
        };
    }
    std::optional<QString> failure;
    QList<CatalogEntry> entries;
    try {
        entries = co_await fetch();
    } catch (const DashboardConfigException& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self) {
        co_return;
    }
    m_loading = false;
    if (failure) {
        m_error = failure;
    } else {
        const QSet<QString> modules = m_params.options.registeredModules
                                          ? m_params.options.registeredModules()
                                          : QSet<QString>();
        m_entries = renderable(entries, modules);
    }
    rebuild();
}

QWidget* WidgetCatalogDrawer::heading(const QString& text, double top)
{
    auto* holder = new QWidget;
    TileParts::column(holder, 0, top, 0, 6)
        ->addWidget(
            TileParts::text(text, TextStyles::actionLabel.withSpacing(0), TileParts::kPrimary));
    return holder;
}

QWidget* WidgetCatalogDrawer::note(const QString& text)
{
    auto* holder = new QWidget;
    TileParts::column(holder, 0, 0, 0, 8)
        ->addWidget(TileParts::text(text, TextStyles::caption.withHeight(1.35),
                                    CatalogLocal::dimmed(), true));
    return holder;
}

QWidget* WidgetCatalogDrawer::onRow(const CatalogEntry& entry, int index)
{
    auto* line = new QWidget;
    line->setAccessibleName(entry.title());
    auto* layout = TileParts::row(line, 0, 4, 0, 4, 8);
    layout->addWidget(m_onList->makeHandle(index, 18, 1.0), 0, Qt::AlignVCenter);
    layout->addWidget(TileParts::text(entry.title(), TextStyles::compactText.withHeight(1.3),
                                      TileParts::kPrimary),
                      1);
    QPointer<WidgetCatalogDrawer> self(this);
    const bool pinned =
        m_params.options.config && m_params.options.config->isSticky(entry.shapeId());
    layout->addWidget(new CatalogLocal::PinToggle(pinned,
                                                  [self, entry] {
                                                      if (self) {
                                                          self->togglePin(entry);
                                                      }
                                                  }),
                      0, Qt::AlignVCenter);
    auto* on = new ElegantSwitch(true);
    on->setAccessibleName(QStringLiteral("Show ") + entry.title());
    connect(on, &ElegantSwitch::toggled, this, [self, entry](bool value) {
        if (self && !value) {
            self->toggle(entry, false);
        }
    });
    layout->addWidget(on, 0, Qt::AlignVCenter);
    return line;
}

QWidget* WidgetCatalogDrawer::addRow(const CatalogEntry& entry)
{
    auto* line = new InkTapSurface;
    line->setAccessibleName(entry.title());
    QPointer<WidgetCatalogDrawer> self(this);
    line->setOnTap([self, entry] {
        if (self) {
            self->toggle(entry, true);
        }
    });
    auto* layout = TileParts::row(line, 0, 6, 0, 6, 8);
    auto* texts = new QWidget;
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* textColumn = TileParts::column(texts, 0, 0, 0, 0, 2);
    textColumn->addWidget(TileParts::text(entry.title(), TextStyles::compactText.withHeight(1.3),
                                          TileParts::kPrimary));
    const TextStyle small{11, 400, 0, 1.3};
    if (!entry.hasDataNow()) {
        textColumn->addWidget(TileParts::text(QStringLiteral("shows up when there's something"),
                                              small, CatalogLocal::dimmed()));
    }
    if (!entry.matches().isEmpty()) {
        textColumn->addWidget(TileParts::text(entry.matches().join(QStringLiteral(" · ")), small,
                                              CatalogLocal::dimmed(), true));
    }
    layout->addWidget(texts, 1);
    auto* off = new ElegantSwitch(false);
    off->setAccessibleName(QStringLiteral("Add ") + entry.title());
    connect(off, &ElegantSwitch::toggled, this, [self, entry](bool value) {
        if (self && value) {
            self->toggle(entry, true);
        }
    });
    layout->addWidget(off, 0, Qt::AlignVCenter);
    return line;
}

void WidgetCatalogDrawer::rebuild()
{
    using namespace CatalogLocal;
    if (m_body) {
        m_bodyLayout->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_onList = nullptr;
    m_onShapes.clear();
    m_body = new QWidget;
    auto* column = TileParts::column(m_body, 0, 0, 0, 0);
    m_bodyLayout->addWidget(m_body);
    const auto centred = [column](QWidget* child) {
        column->addStretch(1);
        column->addWidget(child, 0, Qt::AlignHCenter);
        column->addStretch(1);
    };
    if (m_loading) {
        auto* spinner = new IndeterminateSpinner(22, 2);
        spinner->setAccessibleName(QStringLiteral("Loading"));
        column->addSpacing(ZoomScope::pxi(m_body, 40));
        centred(spinner);
        return;
    }
    const auto centredText = [&](const QString& value) {
        auto* label = TileParts::text(value, TextStyles::menuLabel, TileParts::kSecondary, true);
        label->setAlignment(Qt::AlignHCenter);
        column->addSpacing(ZoomScope::pxi(m_body, 40));
        centred(label);
    };
    if (m_error) {
        centredText(QStringLiteral("Couldn't load the catalog right now."));
        return;
    }
    if (m_entries.isEmpty()) {
        centredText(QStringLiteral(
            "Nothing to set up — there's no widget available for this account yet."));
        return;
    }
    const QList<WidgetCustomization> visible =
        m_params.options.config ? m_params.options.config->visibleCustomizations()
                                : QList<WidgetCustomization>();
    const Sections sections = sectionsFor(m_entries, visible);
    if (!sections.onDashboard.isEmpty()) {
        column->addWidget(heading(QStringLiteral("On your dashboard"), 8));
        column->addWidget(
            note(QStringLiteral("Drag to reorder. Toggle off to remove from the dashboard.")));
        QPointer<WidgetCatalogDrawer> self(this);
        m_onList = new ReorderableColumn([self](int from, int to) {
            if (self) {
                self->onReorder(from, to);
            }
        });
        QList<QWidget*> rows;
        QStringList keys;
        for (int i = 0; i < sections.onDashboard.size(); ++i) {
            const CatalogEntry& entry = sections.onDashboard.at(i);
            rows.append(onRow(entry, i));
            keys.append(QStringLiteral("on-") + entry.shapeId());
            m_onShapes.append(entry.shapeId());
        }
        m_onList->setRows(rows, keys, 0);
        column->addWidget(m_onList);
    }
    if (sections.hasAddable()) {
        column->addWidget(heading(QStringLiteral("Add to your dashboard"),
                                  sections.onDashboard.isEmpty() ? 8 : 24));
        const QList<std::pair<CatalogGroup, const QList<CatalogEntry>*>> groups{
            {CatalogGroup::operating, &sections.operating},
            {CatalogGroup::watching, &sections.watching},
            {CatalogGroup::general, &sections.general}};
        for (const auto& [group, list] : groups) {
            if (list->isEmpty()) {
                continue;
            }
            auto* title = new QWidget;
            TileParts::column(title, 0, 10, 0, 2)
                ->addWidget(TileParts::text(groupTitle(group), TextStyles::smallAction,
                                            TileParts::kSecondary));
            column->addWidget(title);
            for (const CatalogEntry& entry : *list) {
                column->addWidget(addRow(entry));
            }
        }
        if (!sections.available.isEmpty()) {
            auto* header = new InkTapSurface;
            const QString label = groupTitle(CatalogGroup::available) + QStringLiteral(" (") +
                                  QString::number(sections.available.size()) + QStringLiteral(")");
            header->setAccessibleName(label);
            QPointer<WidgetCatalogDrawer> self(this);
            header->setOnTap([self] {
                if (self) {
                    self->toggleAvailable();
                }
            });
            auto* headerLayout = TileParts::row(header, 0, 10, 0, 4, 6);
            auto* text = TileParts::text(label, TextStyles::smallAction, TileParts::kSecondary);
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            headerLayout->addWidget(text, 1);
            auto* chevron =
                new LineIconView(m_availableOpen ? AppIcons::chevronUp : AppIcons::chevronDown, 16,
                                 TileParts::kTertiary);
            chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
            headerLayout->addWidget(chevron);
            column->addWidget(header);
            if (m_availableOpen) {
                column->addWidget(
                    note(QStringLiteral("These work, there's just nothing in them right now.")));
                for (const CatalogEntry& entry : sections.available) {
                    column->addWidget(addRow(entry));
                }
            }
        }
    }
    column->addStretch(1);
}

QStringList WidgetCatalogDrawer::bodyTexts() const
{
    QStringList texts;
    if (!m_body) {
        return texts;
    }
    for (const auto* label : m_body->findChildren<StyledTextLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

void WidgetCatalogDrawer::toggleAvailable()
{
    m_availableOpen = !m_availableOpen;
    rebuild();
}

void WidgetCatalogDrawer::report(bool saved, const QString& fallback)
{
    if (saved) {
        if (m_params.onChanged) {
            m_params.onChanged();
        }
        return;
    }
    const std::optional<QString> message =
        m_params.options.config ? m_params.options.config->errorMessage() : std::nullopt;
    if (m_params.options.showMessage) {
        m_params.options.showMessage(message && !message->isEmpty() ? *message : fallback);
    }
}

QCoro::Task<void> WidgetCatalogDrawer::toggle(CatalogEntry entry, bool add)
{
    QPointer<DashboardConfigViewModel> config = m_params.options.config;
    if (!config) {
        co_return;
    }
    QPointer<WidgetCatalogDrawer> self(this);
    const QString shapeId = entry.shapeId();
    const bool saved = add ? co_await config->add(shapeId) : co_await config->hide(shapeId);
    if (!self) {
        co_return;
    }
    report(saved, QStringLiteral("Couldn't update dashboard"));
}

QCoro::Task<void> WidgetCatalogDrawer::togglePin(CatalogEntry entry)
{
    QPointer<DashboardConfigViewModel> config = m_params.options.config;
    if (!config) {
        co_return;
    }
    QPointer<WidgetCatalogDrawer> self(this);
    const QString shapeId = entry.shapeId();
    const bool next = !config->isSticky(shapeId);
    const bool saved = co_await config->setSticky(shapeId, next);
    if (!self) {
        co_return;
    }
    report(saved, QStringLiteral("Couldn't pin widget"));
}

QCoro::Task<void> WidgetCatalogDrawer::onReorder(int oldIndex, int newIndex)
{
    QPointer<DashboardConfigViewModel> config = m_params.options.config;
    if (!config) {
        co_return;
    }
    QPointer<WidgetCatalogDrawer> self(this);
    const QStringList order = movedOrder(m_onShapes, oldIndex, newIndex);
    const bool saved = co_await config->reorderVisible(order);
    if (!self) {
        co_return;
    }
    report(saved, QStringLiteral("Couldn't reorder widgets"));
}

QCoro::Task<void> showWidgetCatalogDrawer(QWidget* context, std::function<void()> onChanged)
{
    co_await showWidgetCatalogDrawerWith(context, std::move(onChanged), {});
}

QCoro::Task<void> showWidgetCatalogDrawerWith(QWidget* context, std::function<void()> onChanged,
                                              DashboardEditing::Options options)
{
    WidgetCatalogDrawer::Params params;
    params.onChanged = std::move(onChanged);
    params.options = DashboardEditing::completed(std::move(options), context);
    if (WidgetResponsive::isWindowExpanded(context)) {
        params.presentation = CatalogPresentation::sideDrawer;
        auto* drawer = new WidgetCatalogDrawer(std::move(params));
        auto* surface = new CatalogLocal::SideDrawerSurface(CatalogLocal::frame(drawer, false));
        ElegantRoute* route = ElegantRoute::open(context, surface, {});
        if (!route) {
            co_return;
        }
        (void)co_await route->result();
        co_return;
    }
    params.presentation = CatalogPresentation::bottomSheet;
    const int windowHeight = context && context->window() ? context->window()->height() : 800;
    ElegantSheetBuilder builder = [params = std::move(params),
                                   windowHeight](QWidget*) mutable -> QWidget* {
        auto* drawer = new WidgetCatalogDrawer(std::move(params));
        QWidget* panel = CatalogLocal::frame(drawer, true);
        panel->setFixedHeight(static_cast<int>(windowHeight * 0.75));
        return panel;
    };
    ElegantRawSheetOptions sheet;
    sheet.shape = CornerRadii::top(18);
    (void)co_await showElegantRawSheetValue(context, std::move(builder), sheet);
}
