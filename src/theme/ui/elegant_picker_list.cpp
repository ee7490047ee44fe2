#include "theme/ui/elegant_picker_list.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/picker_divider.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr double kElegantPickerListHeaderPaddingH = 16;
constexpr double kElegantPickerListHeaderPaddingV = 12;
constexpr double kListPadding = 4;
constexpr double kRowGap = 2;
constexpr double kRowPaddingH = 12;
constexpr double kRowPaddingV = 8;
constexpr double kRowRadius = 6;
constexpr double kCheckSize = 16;
constexpr double kCheckGap = 8;
} // namespace

ElegantPickerList::ElegantPickerList(const QString& title, const QStringList& labels,
                                     const QList<bool>& selected, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_labels(labels)
    , m_selected(selected)
{
    setObjectName(QStringLiteral("ElegantPickerList"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addSpacing(0); // the painted title, sized in applyMetrics
    m_layout->addWidget(new PickerDivider(this));

    m_scroll = new QScrollArea(this);
    ThemedScrollBar::install(m_scroll);
    m_scroll->setObjectName(QStringLiteral("pickerScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rowsBox = new QWidget;
    m_rowsBox->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    for (int i = 0; i < m_labels.size(); ++i) {
        auto* row = new PaintedPressable(
            [this, i](QPainter& painter, const PaintedPressable* self) {
                const double s = ZoomScope::of(self);
                const QRectF r = QRectF(self->rect());
                if (self->reactsToInput() && (self->isHovered() || self->isPressed())) {
                    QPainterPath path;
                    path.addRoundedRect(r, kRowRadius * s, kRowRadius * s);
                    painter.fillPath(path, AppTheme::bgSecondary(self));
                    if (self->isPressed()) {
                        painter.fillPath(path, AppTheme::subtleOverlay(self, 0.04));
                    }
                }
                QRectF text = r.adjusted(kRowPaddingH * s, 0, -kRowPaddingH * s, 0);
                if (isRowSelected(i)) {
                    const double side = kCheckSize * s;
                    AppIcons::paint(
                        painter, QRectF(text.right() - side, r.center().y() - side / 2, side, side),
                        AppIcons::checkCircle, AppTheme::color(kCheckColor));
                    text.setRight(text.right() - side - kCheckGap * s);
                }
                const QFont font = ZoomScope::font(self, TextStyles::labelStrong);
                painter.setFont(font);
                painter.setPen(AppTheme::txtPrimary(self));
                const QString shown =
                    QFontMetricsF(font).elidedText(m_labels.at(i), Qt::ElideRight, text.width());
                painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                 shown);
                self->paintFocusRing(painter, r, kRowRadius);
            },
            m_rowsBox);
        row->setObjectName(QStringLiteral("pickerRow%1").arg(i));
        row->setAccessibleName(m_labels.at(i));
        row->setTappable(!isRowSelected(i));
        if (isRowSelected(i)) {
            row->setAccessibleDescription(QStringLiteral("Selected"));
        }
        row->setSizeHintSource([](const PaintedPressable* self) {
            const double s = ZoomScope::of(self);
            return QSize(
                0, int(std::ceil(TextStyles::labelStrong.lineHeight(s) + 2 * kRowPaddingV * s)));
        });
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->installEventFilter(this);
        connect(row, &ElegantPressable::tapped, this, [this, i] {
            if (!isRowSelected(i)) {
                Q_EMIT chosen(i);
            }
        });
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    m_scroll->setWidget(m_rowsBox);
    // setWidget() turns the background filling on: a square fill would cover the card's
    // rounded corners.
    m_rowsBox->setAutoFillBackground(false);
    m_layout->addWidget(m_scroll, 1);
    applyMetrics();
}

QWidget* ElegantPickerList::row(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

bool ElegantPickerList::isRowSelected(int index) const
{
    return index >= 0 && index < m_selected.size() && m_selected.at(index);
}

void ElegantPickerList::focusFirstRow()
{
    for (PaintedPressable* row : std::as_const(m_rows)) {
        if (row->focusPolicy() != Qt::NoFocus) {
            row->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

int ElegantPickerList::headerHeight() const
{
    const double s = ZoomScope::of(this);
    return int(std::ceil(TextStyles::labelStrong.lineHeight(s) +
                         2 * kElegantPickerListHeaderPaddingV * s));
}

int ElegantPickerList::heightForWidth(int width) const
{
    Q_UNUSED(width);
    const int divider = m_layout->itemAt(1)->sizeHint().height();
    return headerHeight() + divider + m_rowsBox->sizeHint().height();
}

QSize ElegantPickerList::sizeHint() const
{
    return {ZoomScope::pxi(this, 420), heightForWidth(ZoomScope::pxi(this, 420))};
}

void ElegantPickerList::applyMetrics()
{
    m_layout->itemAt(0)->spacerItem()->changeSize(0, headerHeight(), QSizePolicy::Minimum,
                                                  QSizePolicy::Fixed);
    const int pad = ZoomScope::pxi(this, kListPadding);
    m_rowsLayout->setContentsMargins(pad, pad, pad, pad);
    m_rowsLayout->setSpacing(ZoomScope::pxi(this, kRowGap));
    m_layout->invalidate();
    updateGeometry();
}

void ElegantPickerList::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const double s = ZoomScope::of(this);
    const QRectF header(kElegantPickerListHeaderPaddingH * s, 0,
                        width() - 2 * kElegantPickerListHeaderPaddingH * s, headerHeight());
    const QFont font = ZoomScope::font(this, TextStyles::labelStrong);
    painter.setFont(font);
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, header.width()));
}

void ElegantPickerList::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

bool ElegantPickerList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            int index = int(m_rows.indexOf(static_cast<PaintedPressable*>(watched)));
            for (index += step; index >= 0 && index < m_rows.size(); index += step) {
                if (m_rows.at(index)->focusPolicy() != Qt::NoFocus) {
                    m_rows.at(index)->setFocus(Qt::TabFocusReason);
                    m_scroll->ensureWidgetVisible(m_rows.at(index));
                    break;
                }
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
