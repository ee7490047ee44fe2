#include "theme/ui/environment/view_environment_scaffold.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/environment/environment_fullscreen_stage.h"
#include "theme/ui/environment/environment_rail_chip.h"
#include "theme/ui/environment/environment_rail_row.h"
#include "theme/ui/environment/environment_scroll_area.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QEvent>
#include <QVBoxLayout>

#include <type_traits>

namespace {
constexpr double kHeaderChipGap = 16;
constexpr double kActionsGap = 12;
constexpr double kActionSpacing = 8;
constexpr double kCompactGap = 12;

PaddedBox* holder(Qt::Orientation orientation, const char* name, double spacing = 0)
{
    auto* box = new PaddedBox(orientation, QMarginsF(), spacing);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QBoxLayout* boxOf(QWidget* holder)
{
    return static_cast<PaddedBox*>(holder)->box();
}

QBoxLayout* plainBox(QWidget* owner, QBoxLayout::Direction direction)
{
    auto* layout = new QBoxLayout(direction, owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Later, and out of sight at once: this may run inside a callback of the widget itself.
void discard(QWidget* widget)
{
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
}

void putInto(QWidget* holder, QWidget* child)
{
    if (child) {
        boxOf(holder)->addWidget(child);
        child->show();
    }
}

void addHolder(QBoxLayout* layout, QWidget* holder, int stretch = 0, Qt::Alignment alignment = {})
{
    layout->addWidget(holder, stretch, alignment);
    holder->show();
}

// Rows or chips for `items`: updated in place while the count is the same, else made anew.
template <typename Tile, typename Make>
void syncTiles(QList<Tile*>& tiles, const QList<EnvironmentRailItem>& items,
               const QString& selectedId, QWidget* holder, Make make)
{
    if (tiles.size() != items.size()) {
        for (Tile* tile : std::as_const(tiles)) {
            discard(tile);
        }
        tiles.clear();
        QBoxLayout* layout = boxOf(holder);
        while (QLayoutItem* item = layout->takeAt(0)) {
            delete item;
        }
        for (const EnvironmentRailItem& item : items) {
            Tile* tile = make(item);
            tiles.append(tile);
            layout->addWidget(tile, 0,
                              layout->direction() == QBoxLayout::LeftToRight ? Qt::AlignVCenter
                                                                             : Qt::Alignment());
        }
        layout->addStretch(1);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        tiles.at(i)->setItem(items.at(i));
        tiles.at(i)->setSelected(items.at(i).id == selectedId);
    }
}
} // namespace

ViewEnvironmentScaffold::ViewEnvironmentScaffold(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("ViewEnvironmentScaffold"));
    plainBox(this, QBoxLayout::TopToBottom);
    m_chipSlot = holder(Qt::Horizontal, "EnvironmentStatusChip");
    m_actionsSlot = holder(Qt::Horizontal, "EnvironmentHeaderActions", kActionSpacing);
    m_stageSlot = holder(Qt::Vertical, "EnvironmentStage");
    m_footerSlot = holder(Qt::Vertical, "EnvironmentStageFooter");
    m_inspectorSlot = holder(Qt::Vertical, "EnvironmentInspector");
    m_railList = holder(Qt::Vertical, "EnvironmentRailList", kRowGap);
    m_chipList = holder(Qt::Horizontal, "EnvironmentChipList", kRowGap);
    for (QWidget* slot : {m_chipSlot, m_actionsSlot, m_stageSlot, m_footerSlot, m_inspectorSlot,
                          m_railList, m_chipList}) {
        slot->setParent(this);
        slot->hide();
    }
    adoptControls(Params{});
    m_arrangement = arrangementFor(m_params);
    syncRail();
    rebuildFrame();
    syncTexts();
}

ViewEnvironmentScaffold::~ViewEnvironmentScaffold() = default;

void ViewEnvironmentScaffold::setParams(Params params)
{
    const Params previous = std::exchange(m_params, std::move(params));
    adoptControls(previous);
    const Arrangement next = arrangementFor(m_params);
    const bool rearrange = next != m_arrangement;
    m_arrangement = next;
    syncRail();
    if (rearrange) {
        rebuildFrame();
    }
    syncTexts();
}

QWidget* ViewEnvironmentScaffold::rail() const
{
    return m_railArea.data();
}

QWidget* ViewEnvironmentScaffold::chipStrip() const
{
    return m_chipArea.data();
}

QWidget* ViewEnvironmentScaffold::actionsRow() const
{
    return m_arrangement.compact || !m_arrangement.actions ? nullptr : m_actionsSlot;
}

ViewEnvironmentScaffold::Arrangement
ViewEnvironmentScaffold::arrangementFor(const Params& params) const
{
    Arrangement a;
    a.compact = params.compact;
    a.wide = !params.compact && params.viewMode == EnvironmentViewMode::wide;
    a.rail = !params.compact && !params.railItems.isEmpty();
    a.strip = params.compact && params.railItems.size() > 1;
    a.actions = !params.compact && !params.headerActions.isEmpty();
    a.footer = params.stageFooter != nullptr;
    a.inspector = params.inspector != nullptr;
    return a;
}

void ViewEnvironmentScaffold::adoptControls(const Params& previous)
{
    const auto adopt = [](QWidget* slot, QWidget* before, QWidget* now) {
        if (before == now) {
            return;
        }
        discard(before);
        putInto(slot, now);
    };
    adopt(m_chipSlot, previous.statusChip, m_params.statusChip);
    adopt(m_stageSlot, previous.stage, m_params.stage);
    adopt(m_footerSlot, previous.stageFooter, m_params.stageFooter);
    adopt(m_inspectorSlot, previous.inspector, m_params.inspector);
    if (previous.headerActions != m_params.headerActions) {
        for (QWidget* action : previous.headerActions) {
            if (!m_params.headerActions.contains(action)) {
                discard(action);
            }
        }
        QBoxLayout* actions = boxOf(m_actionsSlot);
        while (QLayoutItem* item = actions->takeAt(0)) {
            delete item;
        }
        for (QWidget* action : std::as_const(m_params.headerActions)) {
            actions->addWidget(action, 0, Qt::AlignVCenter);
            action->show();
        }
    }
}

void ViewEnvironmentScaffold::releaseHolders()
{
    if (m_railArea) {
        (void)m_railArea->releaseContent();
    }
    if (m_chipArea) {
        (void)m_chipArea->releaseContent();
    }
    for (QWidget* slot : {m_chipSlot, m_actionsSlot, m_stageSlot, m_footerSlot, m_inspectorSlot,
                          m_railList, m_chipList}) {
        slot->setParent(this);
        slot->hide();
    }
}

void ViewEnvironmentScaffold::rebuildFrame()
{
    releaseHolders();
    discard(m_frame);
    m_railArea = nullptr;
    m_chipArea = nullptr;
    m_title = nullptr;
    m_subtitle = nullptr;
    m_frame = m_arrangement.compact ? buildCompact() : buildRegular();
    layout()->addWidget(m_frame);
    m_frame->show();
    applyMetrics();
}

QWidget* ViewEnvironmentScaffold::buildRegular()
{
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("EnvironmentRegularLayout"));
    QBoxLayout* column = plainBox(frame, QBoxLayout::TopToBottom);
    column->addWidget(buildHeader());
    column->addWidget(new ScaledGap(kHeaderGap));

    auto* body = new QWidget;
    QBoxLayout* row = plainBox(body, QBoxLayout::LeftToRight);
    if (m_arrangement.rail) {
        m_railArea = new EnvironmentScrollArea(Qt::Vertical, m_railList);
        m_railArea->setObjectName(QStringLiteral("EnvironmentRail"));
        m_railArea->setAccessibleName(m_params.title);
        m_railList->show();
        row->addWidget(m_railArea);
        row->addWidget(new ScaledGap(0, kRailGap));
    }
    auto* stageArea = new EnvironmentScrollArea(Qt::Vertical, buildStageArea());
    stageArea->setObjectName(QStringLiteral("EnvironmentStageArea"));
    row->addWidget(stageArea, 1);
    column->addWidget(body, 1);
    return frame;
}

QWidget* ViewEnvironmentScaffold::buildHeader()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("EnvironmentHeader"));
    QBoxLayout* row = plainBox(header, QBoxLayout::LeftToRight);
    auto* texts = new QWidget;
    QBoxLayout* column = plainBox(texts, QBoxLayout::TopToBottom);
    m_title = new StyledTextLabel({}, TextStyles::displaySmall.withSpacing(-0.2).withHeight(1.25),
                                  LabelStyles::primary);
    m_title->setObjectName(QStringLiteral("EnvironmentTitle"));
    m_subtitle =
        new StyledTextLabel({}, TextStyles::bodySmall.withSpacing(0.0), LabelStyles::muted);
    m_subtitle->setObjectName(QStringLiteral("EnvironmentSubtitle"));
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    row->addWidget(texts, 1, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, kHeaderChipGap));
    addHolder(row, m_chipSlot, 0, Qt::AlignVCenter);
    if (m_arrangement.actions) {
        row->addWidget(new ScaledGap(0, kActionsGap));
        addHolder(row, m_actionsSlot, 0, Qt::AlignVCenter);
    }
    return header;
}

QWidget* ViewEnvironmentScaffold::buildStageArea()
{
    auto* area = new QWidget;
    QBoxLayout* column = plainBox(area, QBoxLayout::TopToBottom);
    const auto stack = [this](QBoxLayout* into) {
        addHolder(into, m_stageSlot);
        if (m_arrangement.footer) {
            into->addWidget(new ScaledGap(kStackGap));
            addHolder(into, m_footerSlot);
        }
    };
    if (m_arrangement.wide) {
        stack(column);
        if (m_arrangement.inspector) {
            column->addWidget(new ScaledGap(kStackGap));
            addHolder(column, m_inspectorSlot);
        }
    } else {
        auto* row = new QWidget;
        QBoxLayout* sideBySide = plainBox(row, QBoxLayout::LeftToRight);
        auto* left = new QWidget;
        QBoxLayout* leftColumn = plainBox(left, QBoxLayout::TopToBottom);
        stack(leftColumn);
        leftColumn->addStretch(1);
        sideBySide->addWidget(left, 1, Qt::AlignTop);
        if (m_arrangement.inspector) {
            sideBySide->addWidget(new ScaledGap(0, kInspectorGap));
            addHolder(sideBySide, m_inspectorSlot, 0, Qt::AlignTop);
        }
        column->addWidget(row);
    }
    column->addStretch(1);
    return area;
}

QWidget* ViewEnvironmentScaffold::buildCompact()
{
    auto* content = new QWidget;
    QBoxLayout* column = plainBox(content, QBoxLayout::TopToBottom);
    auto* status = new QWidget;
    status->setObjectName(QStringLiteral("EnvironmentStatusLine"));
    QBoxLayout* statusRow = plainBox(status, QBoxLayout::LeftToRight);
    m_subtitle =
        new StyledTextLabel({}, TextStyles::bodySmall.withSpacing(0.0), LabelStyles::muted);
    m_subtitle->setObjectName(QStringLiteral("EnvironmentSubtitle"));
    m_subtitle->setWordWrap(false);
    statusRow->addWidget(m_subtitle, 1, Qt::AlignVCenter);
    statusRow->addWidget(new ScaledGap(0, kCompactGap));
    addHolder(statusRow, m_chipSlot, 0, Qt::AlignVCenter);
    column->addWidget(status);

    column->addWidget(new ScaledGap(kCompactGap));
    addHolder(column, m_stageSlot);
    if (m_arrangement.strip) {
        column->addWidget(new ScaledGap(kCompactGap));
        m_chipArea = new EnvironmentScrollArea(Qt::Horizontal, m_chipList);
        m_chipArea->setObjectName(QStringLiteral("EnvironmentChipStrip"));
        m_chipList->show();
        column->addWidget(m_chipArea);
    }
    if (m_arrangement.footer) {
        column->addWidget(new ScaledGap(kCompactGap));
        addHolder(column, m_footerSlot);
    }
    if (m_arrangement.inspector) {
        column->addWidget(new ScaledGap(kStackGap));
        addHolder(column, m_inspectorSlot);
    }
    column->addWidget(new ScaledGap(kCompactEndSpace));
    column->addStretch(1);
    auto* frame = new EnvironmentScrollArea(Qt::Vertical, content);
    frame->setObjectName(QStringLiteral("EnvironmentCompactLayout"));
    return frame;
}

void ViewEnvironmentScaffold::syncTexts()
{
    if (m_title) {
        m_title->setText(m_params.title);
    }
    if (m_subtitle) {
        m_subtitle->setText(m_params.subtitle);
    }
    setAccessibleName(m_params.title);
}

void ViewEnvironmentScaffold::syncRail()
{
    QPointer<ViewEnvironmentScaffold> self(this);
    // A tap reports the id the tile shows then: tiles are updated in place.
    const auto wire = [self](auto* tile) {
        QPointer<std::remove_pointer_t<decltype(tile)>> weak(tile);
        tile->setOnTap([self, weak] {
            if (self && weak) {
                self->select(weak->item().id);
            }
        });
        return tile;
    };
    const QList<EnvironmentRailItem> none;
    syncTiles(m_rows, m_arrangement.rail ? m_params.railItems : none, m_params.selectedId,
              m_railList,
              [&](const EnvironmentRailItem& item) { return wire(new EnvironmentRailRow(item)); });
    syncTiles(m_chips, m_arrangement.strip ? m_params.railItems : none, m_params.selectedId,
              m_chipList,
              [&](const EnvironmentRailItem& item) { return wire(new EnvironmentRailChip(item)); });
}

void ViewEnvironmentScaffold::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

void ViewEnvironmentScaffold::applyMetrics()
{
    if (m_railArea) {
        m_railArea->setFixedWidth(ZoomScope::pxi(this, kRailWidth));
    }
    if (m_chipArea) {
        m_chipArea->setFixedHeight(ZoomScope::pxi(this, kChipStripHeight));
    }
    if (!m_arrangement.compact && !m_arrangement.wide && m_arrangement.inspector) {
        m_inspectorSlot->setFixedWidth(ZoomScope::pxi(this, kInspectorWidth));
    } else {
        m_inspectorSlot->setMinimumWidth(0);
        m_inspectorSlot->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void ViewEnvironmentScaffold::select(const QString& id)
{
    // Copies: the host rebuilds from inside the callback.
    const QString chosen = id;
    const auto onSelect = m_params.onSelect;
    if (onSelect) {
        onSelect(chosen);
    }
}

QCoro::Task<void> openEnvironmentFullscreen(QWidget* context, const QString& label, QWidget* tile)
{
    ElegantRoute* route = EnvironmentFullscreenStage::open(context, label, tile);
    if (!route) {
        co_return;
    }
    const std::optional<QVariant> ended = co_await route->result();
    Q_UNUSED(ended);
}

StyledTextLabel* ViewEnvironmentScaffold::titleLabel() const
{
    return m_title;
}

StyledTextLabel* ViewEnvironmentScaffold::subtitleLabel() const
{
    return m_subtitle;
}
