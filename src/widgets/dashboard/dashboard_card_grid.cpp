#include "widgets/dashboard/dashboard_card_grid.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/motion.h"
#include "theme/text_style.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/screen_context_scope.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHash>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const char* const kCardMime = "application/x-keld-dashboard-card";

QString draggedCardId(const QMimeData* mime)
{
    return QString::fromUtf8(mime->data(QString::fromLatin1(kCardMime)));
}
} // namespace

// ---- DashboardCardCell -------------------------------------------------------------------------

DashboardCardCell::DashboardCardCell(const HomeWidget& card, const QString& moduleId,
                                     WidgetTile::Params params,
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
    QObject::connect(&m_glow, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void DashboardCardCell::refresh(const HomeWidget& card, const QString& moduleId,
                                WidgetTile::Params params)
{
    m_scope->setInputs(card, moduleId);
    m_tile->setParams(std::move(params));
}

void DashboardCardCell::detach()
{
    m_scope->setInputs(HomeWidget({}), QString());
}

int DashboardCardCell::heightForWidth(int width) const
{
    return m_tile->heightForWidth(width);
}

void DashboardCardCell::dragEnterEvent(QDragEnterEvent* event)
{
    const QString id = draggedCardId(event->mimeData());
    if (!id.isEmpty() && id != m_cardId) {
        event->acceptProposedAction();
        glow(true);
    }
}

void DashboardCardCell::dragLeaveEvent(QDragLeaveEvent*)
{
    glow(false);
}

void DashboardCardCell::dropEvent(QDropEvent* event)
{
    glow(false);
    const QString id = draggedCardId(event->mimeData());
    if (!id.isEmpty() && id != m_cardId) {
        event->acceptProposedAction();
        // Copy first: the drop may rebuild the grid.
        const auto onDrop = m_onDrop;
        onDrop(id);
    }
}

void DashboardCardCell::paintEvent(QPaintEvent*)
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

void DashboardCardCell::glow(bool on)
{
    Motion::run(&m_glow, m_glow.currentValue().toDouble(), on ? 1.0 : 0.0, kGlowMs,
                QEasingCurve::Linear);
    raise();
}

// ---- DashboardCardGrid -------------------------------------------------------------------------

void DashboardCardGrid::setSections(QList<Section> sections, DashboardViewMode mode)
{
    // Headings are kept by their text across redraws; a section without a label has none (null).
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
                header = new StyledTextLabel(
                    *section.label, TextStyles::sectionLabel.withSize(13),
                    [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this);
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

QList<DashboardCardCell*> DashboardCardGrid::cells() const
{
    QList<DashboardCardCell*> out;
    for (const Section& section : m_sections) {
        out.append(section.cells);
    }
    return out;
}

QStringList DashboardCardGrid::labels() const
{
    QStringList out;
    for (const Section& section : m_sections) {
        if (section.label) {
            out.append(*section.label);
        }
    }
    return out;
}

bool DashboardCardGrid::holds(const QList<std::pair<std::optional<QString>, QStringList>>& layout,
                              DashboardViewMode mode) const
{
    if (mode != m_mode || layout.size() != m_sections.size()) {
        return false;
    }
    for (qsizetype s = 0; s < layout.size(); ++s) {
        const Section& section = m_sections.at(s);
        if (section.label != layout.at(s).first ||
            section.cells.size() != layout.at(s).second.size()) {
            return false;
        }
        for (qsizetype c = 0; c < section.cells.size(); ++c) {
            if (section.cells.at(c)->cardId() != layout.at(s).second.at(c)) {
                return false;
            }
        }
    }
    return true;
}

void DashboardCardGrid::relayout()
{
    const double gap = ZoomScope::px(this, kGap);
    const double width = this->width();
    m_columns = DashboardViewModes::columnsFor(m_mode, availableWidth() / ZoomScope::of(this));
    double left = gap;
    double inner = std::max(0.0, width - 2 * gap);
    if (m_mode != DashboardViewMode::grid) {
        inner = std::min(inner, ZoomScope::px(this, kListMaxWidth));
        left = (width - inner) / 2;
    }
    double y = 0;
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections.at(s);
        if (StyledTextLabel* header = m_headers.value(s)) {
            y += ZoomScope::px(this, 20);
            const int h = header->sizeHint().height();
            header->setGeometry(static_cast<int>(left), static_cast<int>(y),
                                static_cast<int>(inner), h);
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

void DashboardCardGrid::resizeEvent(QResizeEvent*)
{
    relayout();
}

bool DashboardCardGrid::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        relayout();
    }
    return QWidget::event(event);
}

double DashboardCardGrid::availableWidth() const
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            return area->width();
        }
    }
    return width();
}

// ---- DashboardDragHandle -----------------------------------------------------------------------

DashboardDragHandle::DashboardDragHandle(QString cardId, std::function<QWidget*()> dragImageSource,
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

void DashboardDragHandle::paintEvent(QPaintEvent*)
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

void DashboardDragHandle::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->position().toPoint();
}

void DashboardDragHandle::mouseMoveEvent(QMouseEvent* event)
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

void DashboardDragHandle::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Left) {
        m_onKeyMove(-1);
    } else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right) {
        m_onKeyMove(1);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void DashboardDragHandle::focusInEvent(QFocusEvent*)
{
    update();
}

void DashboardDragHandle::focusOutEvent(QFocusEvent*)
{
    update();
}
