#include "theme/ui/elegant/elegant_list_controls.h"

#include "theme/app_theme.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/window_resize_watch.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr QMarginsF kCardPadding{24, 20, 24, 20};
constexpr double kCardRadius = 6;
} // namespace

ElegantListControls::ElegantListControls(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("ElegantListControls"));
    m_outer = new QHBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("controls"));
    m_area->installEventFilter(this);
    // An explicit minimum: the one-row layout's own minimum would otherwise hold the bar (and
    // the window) wider than the width that should make it wrap.
    m_area->setMinimumWidth(1);
    m_wrapHost = new QWidget(m_area);
    QSizePolicy wrapPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    wrapPolicy.setHeightForWidth(true);
    m_wrapHost->setSizePolicy(wrapPolicy);
    new WrapLayout(m_wrapHost, kGap, kGap, WrapLayout::RunAlignment::center);
    if (m_params.searchController) {
        m_search = new PageSearchField(m_params.searchController, m_params.searchHint, m_area);
        m_search->setFillColor(&AppTheme::bgSecondary);
    }
    for (int i = 0; i < m_params.filters.size(); ++i) {
        m_filterPills.append(makePill(m_params.filters.at(i), false, i));
    }
    if (m_params.sort) {
        m_sortPill = makePill(*m_params.sort, true, 0);
    }
    // In the one-row layout only the search field gives way; the pills and actions keep their
    // whole labels (the row wraps before they would be cut).
    const auto keepWidth = [](QWidget* widget) {
        widget->setSizePolicy(QSizePolicy::Fixed, widget->sizePolicy().verticalPolicy());
    };
    for (QWidget* action : std::as_const(m_params.actions)) {
        action->setParent(m_area);
        keepWidth(action);
    }
    if (m_params.primaryAction) {
        m_params.primaryAction->setParent(m_area);
        keepWidth(m_params.primaryAction);
    }
    m_expanded = WidgetResponsive::isExpanded(this);
    rebuildFrame();
    new WindowResizeWatch(this, [this] {
        if (WidgetResponsive::isExpanded(this) != m_expanded) {
            m_expanded = !m_expanded;
            rebuildFrame();
        }
    });
}

ElegantListControls::~ElegantListControls() = default;

bool ElegantListControls::hasPills() const
{
    return !m_filterPills.isEmpty() || m_sortPill;
}

bool ElegantListControls::hasActions() const
{
    return !m_params.actions.isEmpty() || m_params.primaryAction;
}

bool ElegantListControls::isEmpty() const
{
    return !m_search && !hasPills() && !hasActions();
}

ElegantDropdownButton* ElegantListControls::makePill(const ListControlsDropdown& dropdown,
                                                     bool isSort, int index)
{
    auto* pill = new ElegantDropdownButton(dropdown.label, m_area);
    pill->setObjectName(isSort ? QStringLiteral("sort") : QStringLiteral("filter-%1").arg(index));
    pill->setPillHeight(kPillHeight);
    pill->setFillRole(&AppTheme::bgSecondary);
    pill->setSizePolicy(QSizePolicy::Fixed, pill->sizePolicy().verticalPolicy());
    updatePill(pill, dropdown);
    connect(pill, &ElegantDropdownButton::tapped, this,
            [this, pill, isSort, index] { openMenu(pill, isSort, index); });
    return pill;
}

void ElegantListControls::updatePill(ElegantDropdownButton* pill,
                                     const ListControlsDropdown& dropdown)
{
    pill->setLabel(dropdown.label);
    pill->setIcon(dropdown.icon);
    pill->setAccessibleName(dropdown.label);
}

void ElegantListControls::openMenu(ElegantDropdownButton* pill, bool isSort, int index)
{
    // The dropdown is read when the menu opens; a value chosen later goes to the pill's current
    // callback, as the bar may have been given new pills meanwhile.
    const ListControlsDropdown dropdown =
        isSort ? m_params.sort.value_or(ListControlsDropdown{}) : m_params.filters.value(index);
    ElegantPopupOptions options;
    options.menuWidth = isSort ? kSortMenuWidth : kFilterMenuWidth;
    options.multiSelect = dropdown.multiSelect;
    QPointer<ElegantListControls> self(this);
    showElegantPopup(
        pill, dropdown.items,
        [self, isSort, index](const QVariant& value) {
            if (!self) {
                return;
            }
            if (isSort) {
                if (self->m_params.sort) {
                    const ListControlsDropdown current = *self->m_params.sort;
                    current.select(value);
                }
            } else if (index < self->m_params.filters.size()) {
                const ListControlsDropdown current = self->m_params.filters.at(index);
                current.select(value);
            }
        },
        options);
}

void ElegantListControls::setFilters(QList<ListControlsDropdown> filters)
{
    const bool sameCount = filters.size() == m_params.filters.size();
    m_params.filters = std::move(filters);
    if (sameCount) {
        for (int i = 0; i < m_filterPills.size(); ++i) {
            updatePill(m_filterPills.at(i), m_params.filters.at(i));
        }
        // A longer label may no longer fit the one row.
        arrange();
        return;
    }
    for (ElegantDropdownButton* pill : std::as_const(m_filterPills)) {
        pill->hide();
        pill->deleteLater();
    }
    m_filterPills.clear();
    for (int i = 0; i < m_params.filters.size(); ++i) {
        m_filterPills.append(makePill(m_params.filters.at(i), false, i));
    }
    m_arranged = false;
    arrange();
}

void ElegantListControls::setSort(std::optional<ListControlsDropdown> sort)
{
    const bool had = m_params.sort.has_value();
    m_params.sort = std::move(sort);
    if (m_params.sort && had) {
        updatePill(m_sortPill, *m_params.sort);
        arrange();
        return;
    }
    if (m_sortPill) {
        m_sortPill->hide();
        m_sortPill->deleteLater();
        m_sortPill = nullptr;
    }
    if (m_params.sort) {
        m_sortPill = makePill(*m_params.sort, true, 0);
    }
    m_arranged = false;
    arrange();
}

void ElegantListControls::setCardGutters(bool gutters)
{
    if (gutters == m_cardGutters) {
        return;
    }
    m_cardGutters = gutters;
    rebuildFrame();
}

void ElegantListControls::rebuildFrame()
{
    m_area->setParent(this);
    while (m_outer->count() > 0) {
        delete m_outer->takeAt(0);
    }
    delete m_card;
    m_card = nullptr;
    if (m_expanded) {
        const int gutter = m_cardGutters ? ZoomScope::pxi(this, kCardGutter) : 0;
        m_outer->setContentsMargins(gutter, 0, gutter, 0);
        m_card = new ElegantCard;
        m_card->setObjectName(QStringLiteral("controlsCard"));
        m_card->setPadding(kCardPadding);
        m_card->setRadius(kCardRadius);
        m_card->setElevation(ElegantElevation::standard);
        m_card->setMaximumWidth(ZoomScope::pxi(this, kCardMaxWidth));
        m_card->setChild(m_area);
        m_outer->addStretch(0);
        m_outer->addWidget(m_card, 1);
        m_outer->addStretch(0);
    } else {
        m_outer->setContentsMargins(0, 0, 0, 0);
        m_outer->addWidget(m_area, 1);
    }
    m_area->show();
    m_arranged = false;
    arrange();
}

bool ElegantListControls::wantsWideRow() const
{
    // Before the first layout the bar's own width stands in for the area's.
    int width = m_area->width();
    if (!m_area->testAttribute(Qt::WA_Resized) && !m_area->isVisible()) {
        width = this->width();
    }
    return width >= ZoomScope::px(this, kWideMinWidth) && width >= wideRowWidth();
}

int ElegantListControls::wideRowWidth() const
{
    const int section = ZoomScope::pxi(this, kSectionGap);
    const int gap = ZoomScope::pxi(this, kGap);
    const auto runWidth = [gap](const QList<QWidget*>& run) {
        int width = 0;
        for (int i = 0; i < run.size(); ++i) {
            width += (i > 0 ? gap : 0) + run.at(i)->sizeHint().width();
        }
        return width;
    };
    QList<QWidget*> pills(m_filterPills.begin(), m_filterPills.end());
    if (m_sortPill) {
        pills.append(m_sortPill);
    }
    QList<QWidget*> actions = m_params.actions;
    if (m_params.primaryAction) {
        actions.append(m_params.primaryAction);
    }
    int width = runWidth(pills) + runWidth(actions);
    if (m_search) {
        width += m_search->hintFitWidth() + (pills.isEmpty() ? 0 : section);
    }
    if (!actions.isEmpty() && (m_search || !pills.isEmpty())) {
        width += section;
    }
    return width;
}

void ElegantListControls::arrange()
{
    const bool wide = wantsWideRow();
    if (m_arranged && wide == m_wideRow) {
        return;
    }
    m_arranged = true;
    m_wideRow = wide;

    QList<QWidget*> pills(m_filterPills.begin(), m_filterPills.end());
    if (m_sortPill) {
        pills.append(m_sortPill);
    }
    QList<QWidget*> actions = m_params.actions;
    if (m_params.primaryAction) {
        actions.append(m_params.primaryAction);
    }
    auto* wrap = static_cast<WrapLayout*>(m_wrapHost->layout());
    while (QLayoutItem* item = wrap->takeAt(0)) {
        delete item;
    }
    if (QLayout* old = m_area->layout()) {
        for (QWidget* widget : pills + actions) {
            old->removeWidget(widget);
        }
        if (m_search) {
            old->removeWidget(m_search);
        }
        old->removeWidget(m_wrapHost);
        delete old;
    }
    for (QWidget* widget : pills + actions) {
        widget->setParent(m_area);
    }

    const int section = ZoomScope::pxi(this, kSectionGap);
    const int gap = ZoomScope::pxi(this, kGap);
    if (wide) {
        m_wrapHost->hide();
        auto* row = new QHBoxLayout(m_area);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        const auto addRun = [&](const QList<QWidget*>& run) {
            for (int i = 0; i < run.size(); ++i) {
                if (i > 0) {
                    row->addSpacing(gap);
                }
                row->addWidget(run.at(i), 0, Qt::AlignVCenter);
                run.at(i)->show();
            }
        };
        if (m_search) {
            row->addWidget(m_search, 1, Qt::AlignVCenter);
            if (!pills.isEmpty()) {
                row->addSpacing(section);
            }
        }
        addRun(pills);
        if (!actions.isEmpty() && (m_search || !pills.isEmpty())) {
            row->addSpacing(section);
        }
        addRun(actions);
        if (!m_search) {
            row->addStretch(1);
        }
    } else {
        auto* column = new QVBoxLayout(m_area);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (QWidget* widget : pills + actions) {
            wrap->addWidget(widget);
            widget->show();
        }
        if (m_search) {
            column->addWidget(m_search);
        }
        if (!pills.isEmpty() || !actions.isEmpty()) {
            if (m_search) {
                column->addSpacing(gap);
            }
            column->addWidget(m_wrapHost);
            m_wrapHost->show();
        } else {
            m_wrapHost->hide();
        }
    }
    updateGeometry();
}

QSize ElegantListControls::sizeHint() const
{
    if (isEmpty() && !m_card) {
        return {0, 0};
    }
    return QWidget::sizeHint();
}

QSize ElegantListControls::minimumSizeHint() const
{
    if (isEmpty() && !m_card) {
        return {0, 0};
    }
    return QWidget::minimumSizeHint();
}

bool ElegantListControls::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area) {
        if (event->type() == QEvent::Resize) {
            arrange();
        } else if (event->type() == QEvent::FontChange) {
            // Gaps are laid out at the zoom in force.
            m_arranged = false;
            arrange();
        }
    }
    return QWidget::eventFilter(watched, event);
}
