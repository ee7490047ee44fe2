#include "pages/dashboard/v2_dashboard_page.h"

#include "widgets/dashboard/briefing_view.h"
#include "widgets/dashboard/scope_switcher_chip.h"
#include "widgets/dashboard/widget_catalog_drawer.h"
#include "widgets/add_widget_entry_point.h"

#include "models/home_widget_preview.h"
#include "models/screen_snapshot.h"
#include "config/env_config.h"
#include "services/artifact_panel/document_format.h"
#include "services/auth_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant_popup_menu.h"
#include "services/diagnostics_reporter.h"
#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/service_locator.h"
#include "services/video/media_preview_player.h"
#include "state/dashboard/widget_orchestrator.h"
#include "services/widget_orchestrator_unavailable.h"
#include "services/widget_permission_filter.h"
#include "state/dashboard_config_view_model.h"
#include "state/dashboard_widget_ordering.h"
#include "state/drill_route.h"
#include "state/navigation_sink.h"
#include "state/scope_context_view_model.h"
#include "state/screen_context_registry.h"
#include "state/team_context_view_model.h"
#include "services/preferences_store.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/text_style.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "utils/console.h"
#include "utils/external_link_policy.h"
#include "utils/uri_components.h"
#include "widgets/chat/screen_context_scope.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::ordered_json;

namespace {
namespace DashboardParts {

std::optional<QString> registeredModuleShape(const QString& moduleId)
{
    try {
        return ServiceLocator::instance().widgetOrchestrator().getShapeIdForModule(moduleId);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

const char* const kCardMime = "application/x-keld-dashboard-card";

QString errorText(const std::exception& failure)
{
    return QString::fromUtf8(failure.what());
}

StyledTextLabel* centred(const QString& text, const TextStyle& style,
                         std::function<QColor(const QWidget*)> colour)
{
    auto* label = new StyledTextLabel(text, style, std::move(colour));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// A wrapped, centred paragraph at most `maxWidth` logical pixels wide: in a row between two
// stretches, so that the column above asks it for its height at the width it really gets.
QWidget* narrowParagraph(StyledTextLabel* label, double maxWidth)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    label->setMaximumWidth(ZoomScope::pxi(row, maxWidth));
    layout->addWidget(label, 100);
    layout->addStretch(1);
    return row;
}

// The compiling state: a small spinner over two centred lines.
QWidget* compilingView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    auto* spinner = new IndeterminateSpinner(20, 2);
    spinner->setColorSource([](const QWidget* w) { return AppTheme::txtTertiary(w); });
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addSpacing(ZoomScope::pxi(view, 16));
    layout->addWidget(centred(QStringLiteral("Compiling insights"), TextStyle{16, 500, 0, 1.4},
                              [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    layout->addSpacing(ZoomScope::pxi(view, 4));
    layout->addWidget(centred(QStringLiteral("Reading your streams, drafting your day"),
                              TextStyle{14, 400, 0, 1.4},
                              [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    layout->addStretch(2);
    view->setAccessibleName(QStringLiteral("Compiling insights"));
    return view;
}

QWidget* errorView(StyledTextLabel*& text)
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(ZoomScope::pxi(view, 48), 0, ZoomScope::pxi(view, 48), 0);
    layout->addStretch(1);
    layout->addWidget(new LineIconView(AppIcons::circleExclamationPoint, 32,
                                       [](const QWidget* w) { return AppTheme::txtTertiary(w); }),
                      0, Qt::AlignHCenter);
    layout->addSpacing(ZoomScope::pxi(view, 12));
    text = centred(QString(), TextStyle{15, 400, 0, 1.5},
                   [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    layout->addWidget(narrowParagraph(text, 520));
    layout->addStretch(2);
    return view;
}

// The empty state: a round badge with a glyph, "Quiet for now" and the invitation.
QWidget* emptyView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(ZoomScope::pxi(view, 48), 0, ZoomScope::pxi(view, 48), 0);
    layout->addStretch(1);
    class Badge final : public QWidget {
    public:
        Badge() { setFixedSize(ZoomScope::pxi(this, 56), ZoomScope::pxi(this, 56)); }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::accentBgTint(this, HomeTileColours::dragAccent()));
            p.drawEllipse(rect());
            const double s = ZoomScope::px(this, 26);
            AppIcons::paint(p, QRectF(width() / 2.0 - s / 2, height() / 2.0 - s / 2, s, s),
                            AppIcons::stars, AppTheme::accentText(this, HomeTileColours::dragAccent()));
        }
    };
    layout->addWidget(new Badge, 0, Qt::AlignHCenter);
    layout->addSpacing(ZoomScope::pxi(view, 16));
    layout->addWidget(centred(QStringLiteral("Quiet for now"), TextStyle{18, 500, 0, 1.3},
                              [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    layout->addSpacing(ZoomScope::pxi(view, 6));
    auto* follow = centred(QStringLiteral("I'll surface things here as I learn what to track. Tell "
                                          "me what's on your plate to get started."),
                           TextStyle{14, 400, 0, 1.5},
                           [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    layout->addWidget(narrowParagraph(follow, 420));
    layout->addStretch(2);
    view->setAccessibleName(QStringLiteral("Quiet for now"));
    return view;
}

// The reorder grip of a tile: drags the card's id; with the keyboard, the arrow keys move the
// card one place within its area.
class DragHandle final : public QWidget {
public:
    DragHandle(QString cardId, std::function<QWidget*()> dragImageSource,
               std::function<void(int step)> onKeyMove)
        : m_cardId(std::move(cardId))
        , m_imageSource(std::move(dragImageSource))
        , m_onKeyMove(std::move(onKeyMove))
    {
        setFixedSize(ZoomScope::pxi(this, 24), ZoomScope::pxi(this, 32));
        setCursor(Qt::OpenHandCursor);
        setToolTip(QStringLiteral("Drag to reorder"));
        setAccessibleName(QStringLiteral("Drag to reorder"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor colour = AppTheme::txtTertiary(this);
        colour.setAlphaF(hasFocus() ? 0.9 : 0.55);
        const double s = ZoomScope::px(this, 16);
        AppIcons::paint(p, QRectF(width() / 2.0 - s / 2, height() / 2.0 - s / 2, s, s),
                        AppIcons::gripVertical, colour);
        if (hasFocus()) {
            p.setPen(QPen(HomeTileColours::dragAccent(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { m_pressAt = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - m_pressAt).manhattanLength() <
                QApplication::startDragDistance()) {
            return;
        }
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kCardMime), m_cardId.toUtf8());
        drag->setMimeData(mime);
        if (QWidget* source = m_imageSource ? m_imageSource() : nullptr) {
            QPixmap shot = source->grab();
            const double maxWidth = ZoomScope::px(this, 340) * shot.devicePixelRatio();
            if (shot.width() > maxWidth) {
                shot = shot.scaledToWidth(static_cast<int>(maxWidth), Qt::SmoothTransformation);
            }
            QPixmap faded(shot.size());
            faded.setDevicePixelRatio(shot.devicePixelRatio());
            faded.fill(Qt::transparent);
            QPainter painter(&faded);
            painter.setOpacity(0.92);
            painter.drawPixmap(0, 0, shot);
            painter.end();
            drag->setPixmap(faded);
            drag->setHotSpot(QPoint(faded.width() / int(faded.devicePixelRatio()) - 20, 16));
        }
        drag->exec(Qt::MoveAction);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Left) {
            m_onKeyMove(-1);
        } else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right) {
            m_onKeyMove(1);
        } else {
            QWidget::keyPressEvent(event);
        }
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    QString m_cardId;
    std::function<QWidget*()> m_imageSource;
    std::function<void(int)> m_onKeyMove;
    QPoint m_pressAt;
};

} // namespace DashboardParts
} // namespace

// One card of the grid: the tile inside its screen-context scope, and the drop target that
// takes another card of the dashboard, drawing a warm border while one hovers over it.
class DashboardCardCell final : public QWidget {
public:
    DashboardCardCell(const HomeWidget& card, const QString& moduleId, WidgetTile::Params params,
                      std::function<void(const QString& draggedId)> onDrop)
        : m_cardId(card.id())
        , m_onDrop(std::move(onDrop))
    {
        m_tile = new WidgetTile(std::move(params));
        m_scope = new ScreenContextScope(card, moduleId, m_tile);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_scope);
        setAcceptDrops(true);
        m_glow.setDuration(140);
        m_glow.setStartValue(0.0);
        m_glow.setEndValue(1.0);
        QObject::connect(&m_glow, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void refresh(const HomeWidget& card, const QString& moduleId, WidgetTile::Params params)
    {
        m_scope->setInputs(card, moduleId);
        m_tile->setParams(std::move(params));
    }
    [[nodiscard]] WidgetTile* tile() const { return m_tile; }
    [[nodiscard]] const QString& cardId() const { return m_cardId; }
    // Leaves the dashboard's snapshot now, before the cell is deleted later.
    void detach() { m_scope->setInputs(HomeWidget({}), QString()); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return m_tile->heightForWidth(width);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        const QString id = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(DashboardParts::kCardMime)));
        if (!id.isEmpty() && id != m_cardId) {
            event->acceptProposedAction();
            glow(true);
        }
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { glow(false); }
    void dropEvent(QDropEvent* event) override
    {
        glow(false);
        const QString id = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(DashboardParts::kCardMime)));
        if (!id.isEmpty() && id != m_cardId) {
            event->acceptProposedAction();
            // Copy first: the drop may rebuild the grid.
            const auto onDrop = m_onDrop;
            onDrop(id);
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        const double strength = m_glow.currentValue().toDouble();
        if (strength <= 0) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor border = HomeTileColours::dragAccent();
        border.setAlphaF(0.6 * strength);
        p.setPen(QPen(border, ZoomScope::px(this, 2)));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), ZoomScope::px(this, 6),
                          ZoomScope::px(this, 6));
    }

private:
    void glow(bool on)
    {
        m_glow.stop();
        m_glow.setDirection(on ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        m_glow.start();
        raise();
    }

    QString m_cardId;
    std::function<void(const QString&)> m_onDrop;
    WidgetTile* m_tile = nullptr;
    ScreenContextScope* m_scope = nullptr;
    QVariantAnimation m_glow;
};

// The grid and list content: per area a heading and a masonry of cells, each cell placed in
// the shortest column; the list mode centres one column at most 820 wide. The column count
// follows the width at every layout (see availableWidth). Lays its children out by hand and
// takes the height they need.
class DashboardCardGrid final : public QWidget {
public:
    struct Section {
        std::optional<QString> label;
        QList<DashboardCardCell*> cells;
    };

    void setSections(QList<Section> sections, DashboardViewMode mode)
    {
        // Headings are kept by their text across redraws; a section without a label has none
        // (null). Cells already placed here stay where they are until relayout moves them.
        QHash<QString, StyledTextLabel*> oldHeaders;
        for (StyledTextLabel* header : std::as_const(m_headers)) {
            if (header) {
                oldHeaders.insert(header->text(), header);
            }
        }
        m_headers.clear();
        m_sections = std::move(sections);
        m_mode = mode;
        for (const Section& section : std::as_const(m_sections)) {
            StyledTextLabel* header = nullptr;
            if (section.label) {
                header = oldHeaders.take(*section.label);
                if (!header) {
                    header = new StyledTextLabel(*section.label, TextStyle{13, 600, 0.6, 1.3},
                                                 [](const QWidget* w) { return AppTheme::txtSecondary(w); },
                                                 this);
                    header->setWordWrap(false);
                    header->show();
                }
            }
            m_headers.append(header);
            for (DashboardCardCell* cell : section.cells) {
                if (cell->parentWidget() != this) {
                    cell->setParent(this);
                }
                if (cell->isHidden()) {
                    cell->show();
                }
            }
        }
        for (StyledTextLabel* gone : std::as_const(oldHeaders)) {
            gone->hide();
            gone->deleteLater();
        }
        relayout();
    }
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] QSize sizeHint() const override { return {width(), minimumHeight()}; }
    // The cells placed, in order (the grid's other children are its headings).
    [[nodiscard]] QList<DashboardCardCell*> cells() const
    {
        QList<DashboardCardCell*> out;
        for (const Section& section : m_sections) {
            out.append(section.cells);
        }
        return out;
    }
    [[nodiscard]] QStringList labels() const
    {
        QStringList out;
        for (const Section& section : m_sections) {
            if (section.label) {
                out.append(*section.label);
            }
        }
        return out;
    }
    void setBottomClearance(double clearance) { m_bottom = clearance; }

    void relayout()
    {
        const double gap = ZoomScope::px(this, DashboardBody::kGap);
        const double width = this->width();
        m_columns = DashboardViewModes::columnsFor(m_mode, availableWidth() / ZoomScope::of(this));
        double left = gap;
        double inner = std::max(0.0, width - 2 * gap);
        if (m_mode != DashboardViewMode::grid) {
            inner = std::min(inner, ZoomScope::px(this, DashboardBody::kListMaxWidth));
            left = (width - inner) / 2;
        }
        double y = 0;
        for (int s = 0; s < m_sections.size(); ++s) {
            const Section& section = m_sections.at(s);
            if (StyledTextLabel* header = m_headers.value(s)) {
                y += ZoomScope::px(this, 20);
                const int h = header->sizeHint().height();
                header->setGeometry(static_cast<int>(left), static_cast<int>(y), static_cast<int>(inner), h);
                y += h + ZoomScope::px(this, 12);
            } else {
                y += ZoomScope::px(this, 20);
            }
            const double columnWidth = (inner - gap * (m_columns - 1)) / m_columns;
            QList<double> heights(m_columns, y);
            for (DashboardCardCell* cell : section.cells) {
                const auto shortest = std::min_element(heights.begin(), heights.end());
                const int column = static_cast<int>(shortest - heights.begin());
                const int w = static_cast<int>(columnWidth);
                const int h = std::max(cell->heightForWidth(w), cell->minimumSizeHint().height());
                cell->setGeometry(static_cast<int>(left + column * (columnWidth + gap)),
                                  static_cast<int>(*shortest), w, h);
                *shortest += h + gap;
            }
            y = *std::max_element(heights.begin(), heights.end());
            if (!section.cells.isEmpty()) {
                y -= gap;
            }
            y += gap;
        }
        y += m_bottom;
        const int total = static_cast<int>(std::ceil(y));
        if (minimumHeight() != total) {
            setMinimumHeight(total);
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            relayout();
        }
        return QWidget::event(event);
    }

private:
    // The width the columns are chosen by: the scroll area's, so that its scroll bar showing
    // or not never changes the column count.
    [[nodiscard]] double availableWidth() const
    {
        for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                return area->width();
            }
        }
        return width();
    }

    QList<Section> m_sections;
    QList<StyledTextLabel*> m_headers;
    DashboardViewMode m_mode = DashboardViewMode::grid;
    int m_columns = 1;
    double m_bottom = 20;
};

namespace {
namespace DashboardParts {

// The refresh action: while busy its glyph turns once every 900 ms and it cannot be pressed.
class RefreshButton final : public TopBarIconButton {
public:
    RefreshButton(bool busy, std::function<void()> onPressed)
        : TopBarIconButton(AppIcons::refreshCw, QStringLiteral("Refresh dashboard"), std::move(onPressed))
    {
        m_spin.setStartValue(0.0);
        m_spin.setEndValue(360.0);
        m_spin.setDuration(900);
        m_spin.setLoopCount(-1);
        QObject::connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
        setBusy(busy);
    }
    void setBusy(bool busy)
    {
        setEnabled(!busy);
        setToolTip(busy ? QStringLiteral("Refreshing…") : QStringLiteral("Refresh dashboard"));
        if (busy && m_spin.state() != QAbstractAnimation::Running) {
            m_spin.start();
        } else if (!busy) {
            m_spin.stop();
        }
        update();
    }
    [[nodiscard]] bool isSpinning() const { return m_spin.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!isSpinning()) {
            TopBarIconButton::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(kDisabledOpacity);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_spin.currentValue().toDouble());
        const double s = ZoomScope::px(this, kIconSize);
        AppIcons::paint(p, QRectF(-s / 2, -s / 2, s, s), AppIcons::refreshCw, iconColor());
    }

private:
    QVariantAnimation m_spin;
};

AppIcon iconFor(DashboardViewMode mode)
{
    switch (mode) {
    case DashboardViewMode::grid:
        return AppIcons::layoutGrid;
    case DashboardViewMode::list:
        return AppIcons::list;
    case DashboardViewMode::briefing:
        break;
    }
    return AppIcons::fileText;
}

QString switchTip(DashboardViewMode current)
{
    return QStringLiteral("Switch to ") + DashboardViewModes::title(DashboardViewModes::next(current)) +
           QStringLiteral(" view");
}

} // namespace DashboardParts
} // namespace

// ---- DashboardBody ------------------------------------------------------------------------------

DashboardBody::DashboardBody(DashboardEnvironment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    using namespace DashboardParts;
    setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QPointer<DashboardBody> chipGuard(this);
    m_scopeChip = new ScopeSwitcherChip(m_env.scope, [chipGuard] {
        if (chipGuard) {
            chipGuard->m_env.go(QStringLiteral("/profile/operates-subjects"));
        }
    });
    auto* chipRow = new QWidget;
    auto* chipLayout = new QHBoxLayout(chipRow);
    chipLayout->setContentsMargins(ZoomScope::pxi(this, 24), ZoomScope::pxi(this, 12),
                                   ZoomScope::pxi(this, 24), 0);
    chipLayout->addWidget(m_scopeChip);
    chipLayout->addStretch(1);
    outer->addWidget(chipRow);
    // The row takes no space while the chip is hidden.
    chipRow->setVisible(!m_scopeChip->isHidden());
    if (m_env.scope) {
        connect(m_env.scope, &ScopeContextViewModel::changed, chipRow, [chipRow, chip = m_scopeChip] {
            chipRow->setVisible(!chip->isHidden());
        });
    }
    auto* stackHost = new QWidget;
    outer->addWidget(stackHost, 1);
    m_stack = new QStackedLayout(stackHost);
    m_compiling = compilingView();
    m_errorView = errorView(m_errorText);
    m_emptyView = emptyView();
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid = new DashboardCardGrid;
    m_grid->setAccessibleName(QStringLiteral("Dashboard widgets"));
    m_scroll->setWidget(m_grid);
    m_stack->addWidget(m_compiling);
    m_stack->addWidget(m_errorView);
    m_stack->addWidget(m_emptyView);
    m_stack->addWidget(m_scroll);
    QPointer<DashboardBody> body(this);
    DashboardBriefingView::Params briefing;
    briefing.config = m_env.config;
    briefing.moduleShape = DashboardParts::registeredModuleShape;
    briefing.onOpenRoute = [body](const QString& route) {
        if (body) {
            body->openRoute(route);
        }
    };
    briefing.buildTile = [body](const HomeWidget& card) -> QWidget* {
        return body ? new WidgetTile(body->tileParams(card, false)) : new QWidget;
    };
    briefing.updateTile = [body](QWidget* tile, const HomeWidget& card) {
        if (auto* widgetTile = qobject_cast<WidgetTile*>(tile); widgetTile && body) {
            widgetTile->setParams(body->tileParams(card, false));
        }
    };
    m_briefing = new DashboardBriefingView(std::move(briefing));
    m_stack->addWidget(m_briefing);
    // The floating message of the page, over the content at its foot.
    m_snack = new QWidget(this);
    auto* snackLayout = new QHBoxLayout(m_snack);
    snackLayout->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 10),
                                    ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 10));
    m_snackText = new StyledTextLabel(QString(), TextStyle{14, 500, 0, 1.4},
                                      [](const QWidget* w) { return AppTheme::bg(w); });
    m_snackText->setWordWrap(true);
    snackLayout->addWidget(m_snackText);
    struct SnackPaint final : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                auto* w = static_cast<QWidget*>(watched);
                QPainter p(w);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(AppTheme::txtPrimary(w));
                p.drawRoundedRect(w->rect(), ZoomScope::px(w, 8), ZoomScope::px(w, 8));
            }
            return false;
        }
    };
    auto* snackPaint = new SnackPaint;
    snackPaint->setParent(m_snack);
    m_snack->installEventFilter(snackPaint);
    m_snack->hide();
    m_snackTimer.setSingleShot(true);
    m_snackTimer.setInterval(kSnackMs);
    connect(&m_snackTimer, &QTimer::timeout, m_snack, &QWidget::hide);
    m_stack->setCurrentWidget(m_compiling);

    if (!m_env.createPlayer) {
        m_env.createPlayer = [](const QString& url) {
            return MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::audio, url);
        };
    }
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    if (!m_env.go) {
        m_env.go = [](const QString& location) { NavigationSink::instance().go(location); };
    }
    if (!m_env.isProduction) {
        m_env.isProduction = [] { return EnvConfig::isProduction(); };
    }
    if (!m_env.openUrl) {
        m_env.openUrl = [](const QUrl& url) {
            return ExternalLinkPolicy::checkAndLog(url.toString(), QStringLiteral("V2Dashboard")) &&
                   QDesktopServices::openUrl(url);
        };
    }
    loadViewMode();
    QPointer<DashboardBody> self(this);
    // After construction, so that the body already sits under the page's bridge.
    QTimer::singleShot(0, this, [self] {
        if (!self) {
            return;
        }
        self->loadWidgets();
        self->startFreshnessWatch();
        if (!self->m_env.config) {
            return;
        }
        connect(self->m_env.config, &DashboardConfigViewModel::changed, self,
                [self] { self->onDashboardConfigChanged(); });
        self->m_env.config->load();
    });
}

DashboardBody::~DashboardBody()
{
    releasePlayer();
    if (WidgetOrchestrator* orchestrator = registeredOrchestrator()) {
        orchestrator->removeUpdateListener(this);
        if (m_freshnessStarted) {
            orchestrator->stopFreshnessWatch();
        }
    }
    delete m_grid;
    m_grid = nullptr;
    // The modules of the cards go with the page; those others registered stay.
    for (const QString& key : std::as_const(m_registeredKeys)) {
        ScreenContextRegistry::dashboard().unregisterModule(key);
    }
}

WidgetOrchestrator* DashboardBody::registeredOrchestrator() const
{
    try {
        return &ServiceLocator::instance().widgetOrchestrator();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

DashboardBody::PermissionCheck DashboardBody::permissionCheck() const
{
    const HomeContextBridge* bridge = HomeContextBridge::maybeOf(this);
    if (!bridge) {
        return {};
    }
    HomeContextBridge::Fields fields = bridge->fields();
    return [fields](const QString& key) { return fields.hasPermission(key); };
}

QList<HomeWidget> DashboardBody::orderForRender(QList<HomeWidget> cards) const
{
    return orderHomeWidgetsForRender(std::move(cards), m_env.config.data(),
                                     DashboardParts::registeredModuleShape);
}

std::optional<QString> DashboardBody::shapeIdFor(const HomeWidget& card) const
{
    return shapeIdForHomeWidget(card, DashboardParts::registeredModuleShape);
}

QStringList DashboardBody::widgetIds() const
{
    QStringList ids;
    for (const HomeWidget& card : m_widgets) {
        ids.append(card.id());
    }
    return ids;
}

QList<HomeWidget> DashboardBody::visibleWidgets() const
{
    QList<HomeWidget> visible;
    for (const HomeWidget& card : m_widgets) {
        if (shouldRenderHomeWidget(card, m_env.config.data(), DashboardParts::registeredModuleShape)) {
            visible.append(card);
        }
    }
    return visible;
}

QStringList DashboardBody::visibleIds() const
{
    QStringList ids;
    for (const HomeWidget& card : visibleWidgets()) {
        ids.append(card.id());
    }
    return ids;
}

void DashboardBody::setStreaming(bool streaming)
{
    if (m_streaming != streaming) {
        m_streaming = streaming;
        Q_EMIT streamingChanged(streaming);
    }
}

void DashboardBody::setError(std::optional<QString> error)
{
    m_error = std::move(error);
}

QCoro::Task<void> DashboardBody::loadWidgets()
{
    QPointer<DashboardBody> self(this);
    std::optional<QString> failure;
    bool unavailable = false;
    try {
        WidgetOrchestrator* orchestrator = co_await ServiceLocator::instance().widgetOrchestratorAsync();
        if (!self) {
            co_return;
        }
        // Read once the body sits under its bridge.
        const PermissionCheck check = permissionCheck();
        orchestrator->addUpdateListener(this, [self] {
            if (self) {
                self->refreshFromCache();
            }
        });
        QList<HomeWidget> cards = co_await orchestrator->getAllWidgets();
        if (!self) {
            co_return;
        }
        m_widgets = orderForRender(WidgetPermissionFilter::apply(std::move(cards), check));
        m_loaded = true;
        setStreaming(orchestrator->isStreaming());
        redraw();
        co_return;
    } catch (const WidgetOrchestratorUnavailable& error) {
        unavailable = true;
        failure = DashboardParts::errorText(error);
    } catch (const std::exception& error) {
        failure = DashboardParts::errorText(error);
    }
    if (!self) {
        co_return;
    }
    consolePrint(QStringLiteral("[V2Dashboard] first load failed: ") + failure.value_or(QString()));
    setError(unavailable ? QStringLiteral("I couldn't get your dashboard ready. Refresh to try again.")
                         : QStringLiteral("Something went wrong on my end. Refresh to try again."));
    m_loaded = true;
    setStreaming(false);
    redraw();
}

QCoro::Task<void> DashboardBody::refreshWidgets()
{
    QPointer<DashboardBody> self(this);
    setStreaming(true);
    setError(std::nullopt);
    redraw();
    const PermissionCheck check = permissionCheck();
    std::optional<QString> failure;
    bool unavailable = false;
    try {
        WidgetOrchestrator* orchestrator = co_await ServiceLocator::instance().widgetOrchestratorAsync();
        if (!self) {
            co_return;
        }
        orchestrator->addUpdateListener(this, [self] {
            if (self) {
                self->refreshFromCache();
            }
        });
        QList<HomeWidget> cards = co_await orchestrator->getAllWidgets({.fullRefresh = true});
        if (!self) {
            co_return;
        }
        m_widgets = orderForRender(WidgetPermissionFilter::apply(std::move(cards), check));
        m_loaded = true;
        setStreaming(orchestrator->isStreaming());
        redraw();
        co_return;
    } catch (const WidgetOrchestratorUnavailable& error) {
        unavailable = true;
        failure = DashboardParts::errorText(error);
    } catch (const std::exception& error) {
        failure = DashboardParts::errorText(error);
    }
    consolePrint(QStringLiteral("[V2Dashboard] manual refresh failed: ") + failure.value_or(QString()));
    if (!self) {
        co_return;
    }
    setError(unavailable ? QStringLiteral("I couldn't get your dashboard ready. Refresh to try again.")
                         : QStringLiteral("Something went wrong on my end. Refresh to try again."));
    setStreaming(false);
    redraw();
}

QCoro::Task<void> DashboardBody::refreshFromCache()
{
    QPointer<DashboardBody> self(this);
    WidgetOrchestrator* orchestrator = registeredOrchestrator();
    if (!orchestrator) {
        co_return;
    }
    const PermissionCheck check = permissionCheck();
    QList<HomeWidget> cards;
    try {
        cards = co_await orchestrator->getAllWidgets({.skipBackgroundFetch = true});
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[V2Dashboard] getAllWidgets in refresh failed: ") +
                     DashboardParts::errorText(error));
        co_return;
    }
    if (!self) {
        co_return;
    }
    std::optional<QString> lastError;
    try {
        const qsizetype delivered = cards.size();
        QList<HomeWidget> filtered = WidgetPermissionFilter::apply(std::move(cards), check);
        consolePrint(QStringLiteral("[V2Dashboard] refresh: ") + QString::number(delivered) +
                     QStringLiteral(" from orchestrator, ") + QString::number(filtered.size()) +
                     QStringLiteral(" after filter, streaming=") +
                     (orchestrator->isStreaming() ? QStringLiteral("true") : QStringLiteral("false")));
        m_widgets = orderForRender(std::move(filtered));
        setStreaming(orchestrator->isStreaming());
        redraw();
        lastError = orchestrator->lastFetchError();
        if (lastError && !orchestrator->isStreaming()) {
            co_await handleFetchFailure(*lastError);
        } else if (lastError || !m_error || m_reporting) {
            if (self && m_error == DashboardFailureCopy::queued()) {
                co_await promoteQueuedCopy();
            }
        } else {
            setError(std::nullopt);
            redraw();
        }
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[V2Dashboard] refresh failed: ") + DashboardParts::errorText(error));
    }
}

QCoro::Task<void> DashboardBody::handleFetchFailure(QString error)
{
    if (m_reporting || m_error) {
        co_return;
    }
    QPointer<DashboardBody> self(this);
    m_reporting = true;
    try {
        co_await reportAndShow(std::move(error));
    } catch (const std::exception& failure) {
        consolePrint(QStringLiteral("[V2Dashboard] failure report failed: ") +
                     DashboardParts::errorText(failure));
    }
    if (self) {
        self->m_reporting = false;
    }
}

QCoro::Task<void> DashboardBody::reportAndShow(QString error)
{
    QPointer<DashboardBody> self(this);
    setError(DashboardFailureCopy::reporting());
    m_loaded = true;
    setStreaming(false);
    redraw();
    const ReportOutcome outcome = co_await DiagnosticsReporter::report(std::move(error));
    if (!self) {
        co_return;
    }
    if (orchestratorRecovered()) {
        setError(std::nullopt);
    } else {
        setError(outcome == ReportOutcome::delivered ? DashboardFailureCopy::delivered()
                                                     : DashboardFailureCopy::queued());
    }
    redraw();
}

bool DashboardBody::orchestratorRecovered() const
{
    const WidgetOrchestrator* orchestrator = registeredOrchestrator();
    return orchestrator && !orchestrator->lastFetchError();
}

QCoro::Task<void> DashboardBody::promoteQueuedCopy()
{
    QPointer<DashboardBody> self(this);
    const std::optional<ReportOutcome> outcome = co_await DiagnosticsReporter::outcomeFor();
    if (self && outcome == ReportOutcome::delivered && m_error == DashboardFailureCopy::queued()) {
        setError(DashboardFailureCopy::delivered());
        redraw();
    }
}

QCoro::Task<void> DashboardBody::startFreshnessWatch()
{
    QPointer<DashboardBody> self(this);
    try {
        WidgetOrchestrator* orchestrator = co_await ServiceLocator::instance().widgetOrchestratorAsync();
        if (self) {
            orchestrator->startFreshnessWatch();
            self->m_freshnessStarted = true;
        }
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[V2Dashboard] freshness watch not started: ") +
                     DashboardParts::errorText(error));
    }
}

void DashboardBody::loadViewMode()
{
    const DashboardViewMode mode = DashboardViewModes::fromStored(
        PreferencesStore::instance().getString(DashboardViewModes::preferenceKey()));
    if (mode != m_viewMode) {
        m_viewMode = mode;
        Q_EMIT viewModeChanged(mode);
        redraw();
    }
}

void DashboardBody::setViewMode(DashboardViewMode mode)
{
    if (mode == m_viewMode) {
        return;
    }
    m_viewMode = mode;
    Q_EMIT viewModeChanged(mode);
    redraw();
    if (!PreferencesStore::instance().setString(DashboardViewModes::preferenceKey(),
                                                DashboardViewModes::name(mode))) {
        consolePrint(QStringLiteral("[V2Dashboard] failed to persist view mode: write refused"));
    }
}

void DashboardBody::onDashboardConfigChanged()
{
    redraw();
}

void DashboardBody::syncRegistry()
{
    ScreenContextRegistry& registry = ScreenContextRegistry::dashboard();
    QSet<QString> shown;
    for (const HomeWidget& card : visibleWidgets()) {
        const QString key = shapeIdFor(card).value_or(card.id());
        if (key.isEmpty()) {
            continue;
        }
        shown.insert(key);
        registry.registerModule(key, ScreenContextScope::moduleFor(card, key));
    }
    for (const QString& key : std::as_const(m_registeredKeys)) {
        if (!shown.contains(key)) {
            registry.unregisterModule(key);
        }
    }
    m_registeredKeys = std::move(shown);
}

WidgetTileSize DashboardBody::sizeFor(const HomeWidget& card) const
{
    const QList<WidgetTileSize> supported = HomeWidgetPreview::supportedSizes(card);
    if (const std::optional<QString> shape = shapeIdFor(card); shape && m_env.config) {
        if (const auto custom = m_env.config->findByShapeId(*shape)) {
            const auto size = static_cast<WidgetTileSize>(static_cast<int>(custom->size()));
            if (supported.contains(size)) {
                return size;
            }
        }
    }
    return supported.contains(WidgetTileSize::medium) ? WidgetTileSize::medium : WidgetTileSize::small;
}

WidgetTileAudioState DashboardBody::audioState() const
{
    WidgetTileAudioState state;
    state.playingItemId = m_playingItemId;
    state.positionMs = m_audioPosition;
    state.durationMs = m_audioDuration;
    state.isLoading = m_audioLoading;
    state.isPlaying = m_audioPlaying;
    QPointer<DashboardBody> self(const_cast<DashboardBody*>(this));
    state.onToggle = [self](const HomeWidgetPreviewItem& item) {
        if (self) {
            self->toggleAudio(item);
        }
    };
    state.onSeek = [self](qint64 ms) {
        if (self) {
            self->onAudioSeek(ms);
        }
    };
    return state;
}

WidgetTile::Params DashboardBody::tileParams(const HomeWidget& card, bool withHandle)
{
    QPointer<DashboardBody> self(this);
    const std::optional<QString> shape = shapeIdFor(card);
    WidgetTile::Params p;
    p.card = card;
    p.size = sizeFor(card);
    p.isRefreshing = m_refreshingIds.contains(card.id());
    p.isSticky = shape && m_env.config && m_env.config->isSticky(*shape);
    p.onTap = [self, card] {
        if (self) {
            self->onTileTap(card);
        }
    };
    p.onDismiss = [self, card](bool persistent) {
        if (self) {
            self->onTileDismiss(card, persistent);
        }
    };
    if (shape) {
        const QString s = *shape;
        p.onSizeChange = [self, s](WidgetTileSize size) {
            if (self) {
                self->onSetSize(s, size);
            }
        };
        p.onToggleSticky = [self, s] {
            if (self) {
                self->onToggleSticky(s);
            }
        };
    }
    if (card.supportsResync()) {
        const QString s = shape.value_or(QString());
        const QString id = card.id();
        p.onRefresh = [self, s, id] {
            if (self) {
                self->refreshWidget(s, id);
            }
        };
    }
    if (withHandle) {
        const QString id = card.id();
        p.makeDragHandle = [self, id]() -> QWidget* {
            return new DashboardParts::DragHandle(
                id,
                [self, id]() -> QWidget* { return self ? self->tileFor(id) : nullptr; },
                [self, id](int step) {
                    if (self) {
                        self->moveByKeyboard(id, step);
                    }
                });
        };
    }
    p.onItemTap = [self](const HomeWidgetPreviewItem& item) {
        if (self) {
            self->onItemTap(item);
        }
    };
    p.onOpenRoute = [self](const QString& route) {
        if (self) {
            self->openRoute(route);
        }
    };
    p.audioState = audioState();
    p.openExternal = [self](const QString& url) {
        if (self) {
            self->m_env.openUrl(QUrl(url));
        }
    };
    return p;
}

void DashboardBody::redraw()
{
    const QList<HomeWidget> visible = visibleWidgets();
    Content content = Content::cards;
    if (m_error) {
        content = Content::error;
    } else if (visible.isEmpty() && (!m_loaded || m_streaming)) {
        content = Content::compiling;
    } else if (visible.isEmpty()) {
        content = Content::empty;
    }
    m_content = content;
    switch (content) {
    case Content::error:
        m_errorText->setText(*m_error);
        m_stack->setCurrentWidget(m_errorView);
        break;
    case Content::compiling:
        m_stack->setCurrentWidget(m_compiling);
        break;
    case Content::empty:
        m_stack->setCurrentWidget(m_emptyView);
        break;
    case Content::cards:
        m_stack->setCurrentWidget(m_viewMode == DashboardViewMode::briefing
                                      ? static_cast<QWidget*>(m_briefing)
                                      : m_scroll);
        break;
    }
    // The tiles: kept by card id across redraws, updated in place.
    QHash<QString, DashboardCardCell*> previous;
    for (DashboardCardCell* cell : m_grid->cells()) {
        previous.insert(cell->cardId(), cell);
    }
    QList<DashboardCardGrid::Section> sections;
    const bool briefing = m_viewMode == DashboardViewMode::briefing;
    if (content == Content::cards && briefing) {
        DashboardBriefingView::Params params = m_briefing->params();
        params.cards = visible;
        params.config = m_env.config;
        m_briefing->setParams(std::move(params));
    } else if (content == Content::cards) {
        const bool handles = true;
        QList<int> indices;
        for (int i = 0; i < m_widgets.size(); ++i) {
            if (shouldRenderHomeWidget(m_widgets.at(i), m_env.config.data(),
                                       DashboardParts::registeredModuleShape)) {
                indices.append(i);
            }
        }
        QPointer<DashboardBody> self(this);
        for (const WidgetAreaSection& area : groupWidgetIndicesByArea(indices, m_widgets)) {
            DashboardCardGrid::Section section;
            if (area.area) {
                section.label = widgetAreaLabel(*area.area);
            }
            for (const int index : area.indices) {
                const HomeWidget& card = m_widgets.at(index);
                const QString key = shapeIdFor(card).value_or(card.id());
                DashboardCardCell* cell = previous.take(card.id());
                if (cell) {
                    cell->refresh(card, key, tileParams(card, handles));
                } else {
                    const QString targetId = card.id();
                    cell = new DashboardCardCell(card, key, tileParams(card, handles),
                                                 [self, targetId](const QString& draggedId) {
                                                     if (self) {
                                                         self->dropCard(draggedId, targetId);
                                                     }
                                                 });
                }
                section.cells.append(cell);
            }
            sections.append(section);
        }
    }
    for (DashboardCardCell* gone : std::as_const(previous)) {
        // Its module goes now; the cell itself later, as a tile's own callback may be running.
        gone->detach();
        gone->hide();
        gone->setParent(nullptr);
        gone->deleteLater();
    }
    m_grid->setSections(std::move(sections), m_viewMode);
    syncRegistry();
}

int DashboardBody::columnCount() const
{
    return m_grid->columns();
}

QStringList DashboardBody::sectionLabels() const
{
    return m_grid->labels();
}

WidgetTile* DashboardBody::tileFor(const QString& cardId) const
{
    if (m_viewMode == DashboardViewMode::briefing) {
        ExpandedTabbedView* expanded = m_briefing->expandedView();
        return expanded && expanded->cardId() == cardId
                   ? qobject_cast<WidgetTile*>(expanded->todayTile())
                   : nullptr;
    }
    for (DashboardCardCell* cell : m_grid->cells()) {
        if (cell->cardId() == cardId) {
            return cell->tile();
        }
    }
    return nullptr;
}

QString DashboardBody::contentText() const
{
    switch (m_content) {
    case Content::compiling:
        return QStringLiteral("Compiling insights");
    case Content::error:
        return m_error.value_or(QString());
    case Content::empty:
        return QStringLiteral("Quiet for now");
    case Content::cards:
        break;
    }
    return {};
}

QString DashboardBody::snackText() const
{
    return m_snack->isVisible() || m_snackTimer.isActive() ? m_snackText->text() : QString();
}

void DashboardBody::toast(const QString& message)
{
    m_snackText->setText(message);
    m_snack->setAccessibleName(message);
    const int maxWidth = std::min(width() - ZoomScope::pxi(this, 48), ZoomScope::pxi(this, 560));
    m_snack->setFixedWidth(std::max(ZoomScope::pxi(this, 200), maxWidth));
    m_snack->adjustSize();
    m_snack->move((width() - m_snack->width()) / 2, height() - m_snack->height() - ZoomScope::pxi(this, 24));
    m_snack->show();
    m_snack->raise();
    m_snackTimer.start();
}

QCoro::Task<void> DashboardBody::openWidgetCatalog()
{
    QPointer<DashboardBody> self(this);
    std::function<void()> onChanged = [self] {
        if (self) {
            self->refreshWidgets();
        }
    };
    if (m_env.openCatalog) {
        co_await m_env.openCatalog(this, std::move(onChanged));
        co_return;
    }
    DashboardEditing::Options options;
    options.config = m_env.config;
    options.showMessage = [self](const QString& message) {
        if (self) {
            self->toast(message);
        }
    };
    co_await showWidgetCatalogDrawerWith(this, std::move(onChanged), std::move(options));
}

QList<std::pair<QString, QString>> DashboardBody::overflowEntries(bool demo, bool production)
{
    QList<std::pair<QString, QString>> entries{{QStringLiteral("reset"), QStringLiteral("Reset to default")}};
    if (demo || !production) {
        entries.append({QStringLiteral("setup-lab"), QStringLiteral("See how setup works")});
    }
    if (demo) {
        entries.append({QStringLiteral("why-quobel"), QStringLiteral("Why Quobel")});
    }
    return entries;
}

QList<std::pair<QString, QString>> DashboardBody::overflowEntries() const
{
    return overflowEntries(m_env.team && m_env.team->isActiveWorkspaceDemo(), m_env.isProduction());
}

QCoro::Task<void> DashboardBody::chooseOverflow(QString value)
{
    if (value == u"reset") {
        co_await resetDashboard();
    } else if (value == u"setup-lab") {
        m_env.go(QStringLiteral("/_dev/onboarding-lab"));
    } else if (value == u"why-quobel" && m_env.artifactPanel) {
        ArtifactPanelController* panel = m_env.artifactPanel;
        try {
            co_await panel->openFromUrl(QStringLiteral("/demo/pitch-document?format=md"),
                                        QStringLiteral("Why Quobel"), DocumentFormat::markdown);
        } catch (const std::exception& error) {
            // The panel shows the failure itself.
            consolePrint(QStringLiteral("[V2Dashboard] Why Quobel failed: ") + QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<void> DashboardBody::resetDashboard()
{
    QPointer<DashboardBody> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral(
        "Resets your layout to the default for this account. Your customizations will be discarded.");
    options.cancelLabel = QStringLiteral("Cancel");
    const std::optional<bool> confirmed =
        co_await showElegantConfirm(this, QStringLiteral("Reset dashboard?"), QStringLiteral("Reset"), options);
    if (!self || confirmed != std::optional<bool>(true) || !m_env.config) {
        co_return;
    }
    QPointer<DashboardConfigViewModel> config = m_env.config;
    const bool reset = co_await config->resetToSeed();
    if (!self) {
        co_return;
    }
    if (!reset) {
        const std::optional<QString> message = config ? config->errorMessage() : std::nullopt;
        toast(message && !message->isEmpty() ? *message : QStringLiteral("Couldn't reset dashboard"));
        co_return;
    }
    if (WidgetOrchestrator* orchestrator = registeredOrchestrator()) {
        orchestrator->clearModuleDataInMemory();
    }
    co_await refreshWidgets();
}

void DashboardBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_snack->isVisible()) {
        m_snack->move((width() - m_snack->width()) / 2,
                      height() - m_snack->height() - ZoomScope::pxi(this, 24));
    }
}

void DashboardBody::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}

// ---- Card actions -------------------------------------------------------------------------------

QCoro::Task<void> DashboardBody::dropCard(QString draggedId, QString targetId)
{
    const auto indexOf = [this](const QString& id) {
        for (int i = 0; i < m_widgets.size(); ++i) {
            if (m_widgets.at(i).id() == id) {
                return i;
            }
        }
        return -1;
    };
    const int from = indexOf(draggedId);
    const int to = indexOf(targetId);
    if (from < 0 || to < 0) {
        co_return;
    }
    co_await moveTile(from, to);
}

void DashboardBody::moveByKeyboard(const QString& cardId, int step)
{
    // The neighbouring visible card of the same area, in that direction.
    const QList<HomeWidget> visible = visibleWidgets();
    int at = -1;
    for (int i = 0; i < visible.size(); ++i) {
        if (visible.at(i).id() == cardId) {
            at = i;
        }
    }
    const int other = at + step;
    if (at < 0 || other < 0 || other >= visible.size()) {
        return;
    }
    if (step < 0) {
        dropCard(cardId, visible.at(other).id());
    } else if (other + 1 < visible.size() &&
               areaForHomeWidget(visible.at(other + 1)) == areaForHomeWidget(visible.at(at))) {
        dropCard(cardId, visible.at(other + 1).id());
    } else {
        // The last of its area: the neighbour moves before it instead.
        dropCard(visible.at(other).id(), cardId);
    }
}

QCoro::Task<void> DashboardBody::moveTile(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_widgets.size() || to >= m_widgets.size()) {
        co_return;
    }
    if (areaForHomeWidget(m_widgets.at(from)) != areaForHomeWidget(m_widgets.at(to))) {
        toast(QStringLiteral("Tiles reorder within their own section"));
        co_return;
    }
    QList<HomeWidget> next = m_widgets;
    const HomeWidget moved = next.takeAt(from);
    const int insertAt = std::clamp(from < to ? to - 1 : to, 0, static_cast<int>(next.size()));
    next.insert(insertAt, moved);
    m_widgets = next;
    redraw();
    QStringList shapes;
    for (const HomeWidget& card : m_widgets) {
        if (const auto shape = shapeIdFor(card)) {
            shapes.append(*shape);
        }
    }
    if (shapes.isEmpty() || !m_env.config) {
        co_return;
    }
    QPointer<DashboardBody> self(this);
    const bool saved = co_await m_env.config->reorderVisible(shapes);
    if (!saved && self) {
        toast(m_env.config ? m_env.config->errorMessage().value_or(QStringLiteral("Couldn't save new order"))
                           : QStringLiteral("Couldn't save new order"));
        refreshFromCache();
    }
}

QCoro::Task<void> DashboardBody::onSetSize(QString shapeId, WidgetTileSize size)
{
    if (!m_env.config) {
        co_return;
    }
    QPointer<DashboardBody> self(this);
    QPointer<DashboardConfigViewModel> config = m_env.config;
    const bool saved = co_await config->setSize(shapeId, static_cast<WidgetSizeOption>(static_cast<int>(size)));
    if (!self) {
        co_return;
    }
    if (saved) {
        redraw();
    } else {
        toast(config ? config->errorMessage().value_or(QStringLiteral("Couldn't resize widget"))
                     : QStringLiteral("Couldn't resize widget"));
    }
}

QCoro::Task<void> DashboardBody::onToggleSticky(QString shapeId)
{
    if (!m_env.config) {
        co_return;
    }
    QPointer<DashboardBody> self(this);
    QPointer<DashboardConfigViewModel> config = m_env.config;
    const bool pin = !config->isSticky(shapeId);
    const bool saved = co_await config->setSticky(shapeId, pin);
    if (!self) {
        co_return;
    }
    if (saved) {
        redraw();
        toast(pin ? QStringLiteral("Pinned. It stays on your dashboard even when there is nothing to report.")
                  : QStringLiteral("Unpinned. It will drop out of view while it has nothing to report."));
    } else {
        toast(config ? config->errorMessage().value_or(QStringLiteral("Couldn't pin widget"))
                     : QStringLiteral("Couldn't pin widget"));
    }
}

QCoro::Task<void> DashboardBody::onTileDismiss(HomeWidget card, bool persistent)
{
    QPointer<DashboardBody> self(this);
    const QString id = card.id();
    m_widgets.removeIf([&id](const HomeWidget& c) { return c.id() == id; });
    redraw();
    if (persistent) {
        const std::optional<QString> shape = shapeIdFor(card);
        if (!shape) {
            toast(QStringLiteral("Widget metadata not loaded yet — try again in a moment."));
            refreshFromCache();
            co_return;
        }
        if (!m_env.config) {
            co_return;
        }
        QPointer<DashboardConfigViewModel> config = m_env.config;
        const bool saved = co_await config->hide(*shape);
        if (!saved && self) {
            toast(config ? config->errorMessage().value_or(QStringLiteral("Couldn't remove widget"))
                         : QStringLiteral("Couldn't remove widget"));
            self->refreshFromCache();
        }
        co_return;
    }
    if (WidgetOrchestrator* orchestrator = registeredOrchestrator()) {
        co_await orchestrator->dismissWidget(id);
    }
}

void DashboardBody::onTileTap(const HomeWidget& card)
{
    QPointer<DashboardBody> self(this);
    if (WidgetOrchestrator* orchestrator = registeredOrchestrator()) {
        orchestrator->handleWidgetTap(card.id());
    }
    if (!self) {
        return;
    }
    if (const auto drill = drillRouteFor(card.title(), card.metadata())) {
        m_env.push(*drill);
    } else if (card.actionRoute() && !card.actionRoute()->isEmpty()) {
        m_env.push(*card.actionRoute());
    }
}

void DashboardBody::onItemTap(const HomeWidgetPreviewItem& item)
{
    if (item.route()) {
        openRoute(*item.route());
    }
}

void DashboardBody::openRoute(const QString& route)
{
    if (route.isEmpty()) {
        return;
    }
    const QUrl url(route);
    if (url.scheme() == u"http" || url.scheme() == u"https") {
        m_env.openUrl(url);
        return;
    }
    m_env.push(route);
}

QCoro::Task<void> DashboardBody::refreshWidget(QString shapeId, QString cardId)
{
    QPointer<DashboardBody> self(this);
    m_refreshingIds.insert(cardId);
    redraw();
    if (!shapeId.isEmpty()) {
        std::optional<QString> failure;
        try {
            (void)co_await DioClient::instance().request(HttpRequest::post(
                QStringLiteral("/dashboard/widgets/") + UriComponents::encodePathComponent(shapeId) +
                QStringLiteral("/resync")));
        } catch (const std::exception& error) {
            failure = DashboardParts::errorText(error);
        }
        if (failure) {
            consolePrint(QStringLiteral("[V2Dashboard] widget resync failed shapeId=") + shapeId +
                         QStringLiteral(": ") + *failure);
        }
    }
    if (WidgetOrchestrator* orchestrator = self ? registeredOrchestrator() : nullptr) {
        co_await orchestrator->refreshModule(cardId);
    }
    if (self) {
        self->m_refreshingIds.remove(cardId);
        self->redraw();
    }
}

// ---- Audio --------------------------------------------------------------------------------------

void DashboardBody::releasePlayer()
{
    if (m_player) {
        m_player->disconnect(this);
        m_player->pause();
        m_player.reset();
    }
}

void DashboardBody::readPlayer()
{
    if (!m_player) {
        return;
    }
    m_audioPosition = m_player->positionMs();
    if (m_player->durationMs() > 0) {
        m_audioDuration = m_player->durationMs();
    }
    m_audioPlaying = m_player->isPlaying();
    redraw();
}

QCoro::Task<void> DashboardBody::toggleAudio(HomeWidgetPreviewItem item)
{
    const auto& meta = item.meta();
    const bool playable = meta && meta->is_object() && meta->contains("audioPlayable") &&
                          meta->at("audioPlayable").is_boolean() && meta->at("audioPlayable").get<bool>();
    if (!playable) {
        co_return;
    }
    if (m_playingItemId == item.id()) {
        if (m_player) {
            if (m_player->isPlaying()) {
                m_player->pause();
            } else {
                m_player->play();
            }
        }
        co_return;
    }
    QPointer<DashboardBody> self(this);
    const quint64 ticket = ++m_audioTicket;
    releasePlayer();
    m_playingItemId = item.id();
    m_audioLoading = true;
    m_audioPosition = 0;
    m_audioDuration = 0;
    m_audioPlaying = false;
    redraw();
    std::optional<QString> failure;
    try {
        const HttpResponse response = co_await DioClient::instance().request(HttpRequest::post(
            QStringLiteral("/digest/") + UriComponents::encodePathComponent(item.id()) +
            QStringLiteral("/audio")));
        if (!self || self->m_audioTicket != ticket) {
            co_return;
        }
        QString address;
        const ordered_json& body = response.data();
        if (body.is_object() && body.contains("data") && body.at("data").is_object()) {
            const ordered_json& data = body.at("data");
            if (data.contains("audioUrl") && data.at("audioUrl").is_string()) {
                address = QString::fromStdString(data.at("audioUrl").get<std::string>());
            }
        }
        if (address.isEmpty()) {
            throw std::runtime_error("No audioUrl in response");
        }
        const QUrl url(address, QUrl::StrictMode);
        // The player fetches the address itself: only web addresses, never a file or a device.
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") ||
            url.host().isEmpty()) {
            throw std::runtime_error("audioUrl is not an http(s) address");
        }
        m_player = m_env.createPlayer(url.toString(QUrl::FullyEncoded));
        if (!m_player) {
            throw std::runtime_error("no audio player available");
        }
        connect(m_player.get(), &MediaPreviewPlayer::stateChanged, this, [self] {
            if (self) {
                self->readPlayer();
            }
        });
        connect(m_player.get(), &MediaPreviewPlayer::finished, this, [self] {
            if (!self) {
                return;
            }
            self->m_playingItemId.reset();
            self->m_audioPosition = 0;
            self->m_audioPlaying = false;
            self->redraw();
        });
        connect(m_player.get(), &MediaPreviewPlayer::failed, this, [self](const QString& error) {
            if (!self) {
                return;
            }
            consolePrint(QStringLiteral("[V2Dashboard] Digest audio playback failed: ") + error);
            self->m_playingItemId.reset();
            self->m_audioLoading = false;
            self->m_audioPlaying = false;
            self->redraw();
        });
        m_audioLoading = false;
        m_player->play();
        redraw();
        co_return;
    } catch (const std::exception& error) {
        failure = DashboardParts::errorText(error);
    }
    consolePrint(QStringLiteral("[V2Dashboard] Digest audio fetch failed: ") + failure.value_or(QString()));
    if (self && self->m_audioTicket == ticket) {
        self->releasePlayer();
        self->m_audioLoading = false;
        self->m_playingItemId.reset();
        self->redraw();
    }
}

void DashboardBody::onAudioSeek(qint64 positionMs)
{
    if (m_player) {
        m_player->seek(positionMs);
    }
}

// ---- V2DashboardPage ----------------------------------------------------------------------------

V2DashboardPage::V2DashboardPage(DashboardEnvironment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    if (!m_env.cachedSession) {
        m_env.cachedSession = [] { return ServiceLocator::instance().authService().sessionContext(); };
    }
    if (!m_env.fetchSession) {
        m_env.fetchSession = []() -> QCoro::Task<std::optional<SessionContext>> {
            co_return co_await ServiceLocator::instance().authService().fetchSessionContext();
        };
    }
    auto* content = new QWidget;
    m_stack = new QStackedLayout(content);
    m_compiling = DashboardParts::compilingView();
    m_errorView = DashboardParts::errorView(m_errorText);
    m_stack->addWidget(m_compiling);
    m_stack->addWidget(m_errorView);
    PageChrome chrome;
    chrome.hideShellToggles = true;
    QPointer<V2DashboardPage> self(this);
    chrome.actions = PageChrome::makeActions(
        {[self](QWidget* parent) -> QWidget* {
             auto* add = new AddWidgetEntryPoint([self] {
                 if (self && self->m_body) {
                     self->m_body->refreshWidgets();
                 }
             }, parent);
             return add;
         },
         [self](QWidget* parent) -> QWidget* {
             auto* edit = new TopBarIconButton(AppIcons::pencil, QStringLiteral("Edit widgets"), [self] {
                 if (self && self->m_body) {
                     self->m_body->openWidgetCatalog();
                 }
             }, parent);
             edit->setToolTip(QStringLiteral("Edit widgets"));
             // Offered only while the configuration allows editing; follows it.
             QPointer<DashboardConfigViewModel> config = self ? self->m_env.config : nullptr;
             const auto follow = [edit, config] { edit->setVisible(config && config->canEdit()); };
             follow();
             if (config) {
                 connect(config, &DashboardConfigViewModel::changed, edit, follow);
             }
             return edit;
         },
         [self](QWidget* parent) -> QWidget* {
             auto* button = new TopBarIconButton(AppIcons::fileText, QString(), [self] {
                 if (self && self->m_body) {
                     self->m_body->setViewMode(DashboardViewModes::next(self->m_body->viewMode()));
                 }
             }, parent);
             const auto show = [button](DashboardViewMode mode) {
                 button->setAppIcon(DashboardParts::iconFor(DashboardViewModes::next(mode)));
                 button->setToolTip(DashboardParts::switchTip(mode));
                 button->setAccessibleName(DashboardParts::switchTip(mode));
             };
             show(self && self->m_body ? self->m_body->viewMode() : DashboardViewMode::briefing);
             if (self && self->m_body) {
                 connect(self->m_body, &DashboardBody::viewModeChanged, button, show);
             }
             return button;
         },
         [self](QWidget* parent) -> QWidget* {
             auto* button = new DashboardParts::RefreshButton(
                 !self || !self->m_body || self->m_body->isStreaming(), [self] {
                     if (self && self->m_body) {
                         self->m_body->refreshWidgets();
                     }
                 });
             button->setParent(parent);
             if (self && self->m_body) {
                 connect(self->m_body, &DashboardBody::streamingChanged, button,
                         [button](bool busy) { button->setBusy(busy); });
             }
             return button;
         },
         [self](QWidget* parent) -> QWidget* {
             auto anchor = std::make_shared<QPointer<QWidget>>();
             auto* more = new TopBarIconButton(AppIcons::moreHorizontal,
                                               QStringLiteral("More dashboard options"), [self, anchor] {
                 if (!self || !self->m_body || !*anchor) {
                     return;
                 }
                 QList<ElegantPopupItem> items;
                 for (const auto& [value, label] : self->m_body->overflowEntries()) {
                     ElegantPopupItem item;
                     item.value = value;
                     item.label = label;
                     item.icon = value == u"reset"       ? AppIcons::refreshCw
                                 : value == u"setup-lab" ? AppIcons::settings
                                                         : AppIcons::fileText;
                     items.append(item);
                 }
                 QPointer<DashboardBody> body = self->m_body;
                 ElegantPopupOptions options;
                 options.align = PopupAlign::end;
                 (void)showElegantPopup(anchor->data(), items, [body](const QVariant& value) {
                     if (body) {
                         body->chooseOverflow(value.toString());
                     }
                 }, options);
             }, parent);
             *anchor = more;
             more->setToolTip(QStringLiteral("More dashboard options"));
             return more;
         }});
    m_scaffold = new PageScaffold(content, chrome);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    if (m_env.scope) {
        connect(m_env.scope, &ScopeContextViewModel::changed, this, [self] {
            if (self && self->m_bridge) {
                self->m_bridge->setFields(self->bridgeFields());
            }
        });
    }
    loadSessionContext();
}

V2DashboardPage::~V2DashboardPage() = default;

QCoro::Task<void> V2DashboardPage::loadSessionContext()
{
    QPointer<V2DashboardPage> self(this);
    std::optional<QString> failure;
    std::optional<SessionContext> session;
    try {
        session = m_env.cachedSession();
        if (!session) {
            session = co_await m_env.fetchSession();
        }
    } catch (const std::exception& error) {
        failure = DashboardParts::errorText(error);
    }
    if (!self) {
        co_return;
    }
    m_loading = false;
    if (failure) {
        m_error = failure;
        showError(*failure);
        co_return;
    }
    if (!session) {
        showError(QStringLiteral("Unable to load session"));
        co_return;
    }
    m_session = session;
    showBody();
}

HomeContextBridge::Fields V2DashboardPage::bridgeFields() const
{
    HomeContextBridge::Fields fields;
    if (m_session) {
        fields.hasOwnWorkspace = m_session->hasOwnWorkspace();
        fields.hasTeamMemberships = !m_session->teamMembershipsOrEmpty().isEmpty();
        fields.teamMemberships = m_session->teamMemberships();
    }
    if (m_env.team) {
        fields.activeMembership = m_env.team->currentTeam();
        fields.permissions = m_env.team->permissions();
    }
    if (m_env.scope) {
        fields.currentSubject = m_env.scope->currentSubject();
    }
    return fields;
}

void V2DashboardPage::showBody()
{
    m_body = new DashboardBody(m_env);
    m_bridge = new HomeContextBridge(bridgeFields(), m_body);
    m_stack->addWidget(m_bridge);
    m_stack->setCurrentWidget(m_bridge);
    // The actions follow the body from now on.
    PageChrome chrome = m_scaffold->chrome();
    chrome.actions = PageChrome::makeActions(QList<PageChrome::ActionFactory>(*chrome.actions));
    m_scaffold->setChrome(chrome);
}

void V2DashboardPage::showError(const QString& text)
{
    m_errorText->setText(text);
    m_stack->setCurrentWidget(m_errorView);
}

QString V2DashboardPage::stateText() const
{
    if (m_loading) {
        return QStringLiteral("Compiling insights");
    }
    if (!m_body) {
        return m_errorText->text();
    }
    return m_body->contentText();
}

QList<QWidget*> V2DashboardPage::makeActions(QWidget* parent) const
{
    QList<QWidget*> actions;
    for (const auto& factory : *m_scaffold->chrome().actions) {
        actions.append(factory(parent));
    }
    return actions;
}
