#include "theme/ui/elegant_table/elegant_table_header_cell.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double kFocusRingWidth = 2;

QColor glyphColour(const QWidget*)
{
    return AppTheme::color(AppTheme::accent);
}
} // namespace

ElegantTableHeaderCell::ElegantTableHeaderCell(const QString& label, int index, bool sortable,
                                               Qt::Alignment align,
                                               std::optional<ElegantTableSort> sort,
                                               SortChanged onSortChanged, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
    , m_sortable(sortable)
    , m_sort(sort)
    , m_onSortChanged(std::move(onSortChanged))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_title = new StyledTextLabel(label, TextStyles::bodySmall.withWeight(600),
                                  [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_title->setWordWrap(false);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
    if (h & (Qt::AlignRight | Qt::AlignCenter | Qt::AlignHCenter)) {
        row->addStretch(1);
    }
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    // Both made once and shown while this column is the sorted one.
    m_glyphGap = new ScaledGap(0, kGlyphGap);
    row->addWidget(m_glyphGap);
    m_glyph = new LineIconView(AppIcons::chevronDown, kGlyphSize, glyphColour);
    row->addWidget(m_glyph, 0, Qt::AlignVCenter);
    showGlyph();
    if (!(h & Qt::AlignRight)) {
        row->addStretch(1);
    }
    setAccessibleName(label);
    setAccessibleDescription(QStringLiteral("Column header"));
    // A narrow column cuts its title with an ellipsis; the whole title shows on hover.
    if (!label.isEmpty()) {
        setToolTip(label);
        DelayedTooltip::install(this);
    }
    if (m_sortable) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setProperty("sortOrdinal", index);
    }
}

QString ElegantTableHeaderCell::label() const
{
    return m_title->text();
}

LineIconView* ElegantTableHeaderCell::sortGlyph() const
{
    return direction() ? m_glyph : nullptr;
}

void ElegantTableHeaderCell::setSort(std::optional<ElegantTableSort> sort)
{
    m_sort = sort;
    showGlyph();
}

void ElegantTableHeaderCell::showGlyph()
{
    const auto d = direction();
    if (d) {
        m_glyph->setIcon(*d == ElegantSortDirection::ascending ? AppIcons::chevronUp
                                                               : AppIcons::chevronDown,
                         glyphColour);
    }
    m_glyphGap->setVisible(d.has_value());
    m_glyph->setVisible(d.has_value());
}

std::optional<ElegantSortDirection> ElegantTableHeaderCell::direction() const
{
    if (m_sort && m_sort->columnIndex == m_index) {
        return m_sort->direction;
    }
    return std::nullopt;
}

void ElegantTableHeaderCell::tap()
{
    if (!m_sortable) {
        return;
    }
    // Copied first: the owner builds a new table, deleting this cell.
    const auto report = m_onSortChanged;
    if (report) {
        report(nextElegantTableSort(m_index, m_sort));
    }
}

void ElegantTableHeaderCell::mousePressEvent(QMouseEvent* event)
{
    if (m_sortable && event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ElegantTableHeaderCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_sortable && m_pressed && event->button() == Qt::LeftButton) {
        m_pressed = false;
        event->accept();
        if (rect().contains(event->position().toPoint())) {
            tap();
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ElegantTableHeaderCell::keyPressEvent(QKeyEvent* event)
{
    if (m_sortable && !event->isAutoRepeat() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space)) {
        event->accept();
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ElegantTableHeaderCell::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason ||
                      event->reason() == Qt::BacktabFocusReason ||
                      event->reason() == Qt::OtherFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void ElegantTableHeaderCell::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

void ElegantTableHeaderCell::paintEvent(QPaintEvent*)
{
    if (!(m_keyboardFocus && hasFocus())) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = ZoomScope::px(this, kFocusRingWidth);
    p.setPen(QPen(AppTheme::color(AppTheme::accent), w));
    p.setBrush(Qt::NoBrush);
    const double r = ZoomScope::px(this, 4);
    p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
}
