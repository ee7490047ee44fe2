#include "theme/ui/elegant_date_picker_panel.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant_calendar_widget.h"
#include "theme/ui/picker_divider.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr double kHeaderPaddingH = 16;
constexpr double kHeaderPaddingV = 12;
constexpr double kCalendarPaddingV = 12;
constexpr double kButtonsPaddingH = 12;
constexpr double kButtonsPaddingV = 8;
constexpr double kButtonGap = 4;
} // namespace

ElegantDatePickerPanel::ElegantDatePickerPanel(const QDate& firstDate, const QDate& lastDate,
                                               const QDateTime& initialDate, bool offerClear,
                                               QWidget* parent)
    : QWidget(parent)
    , m_highlighted(initialDate)
{
    setObjectName(QStringLiteral("ElegantDatePickerPanel"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addSpacing(0); // the painted title, sized in applyMetrics
    m_layout->addWidget(new PickerDivider(this));

    m_calendarBox = new QWidget(this);
    auto* calendarLayout = new QVBoxLayout(m_calendarBox);
    calendarLayout->setSpacing(0);
    m_calendar = new ElegantCalendarWidget(initialDate, {}, m_calendarBox);
    m_calendar->setFirstDate(firstDate);
    m_calendar->setLastDate(lastDate);
    calendarLayout->addWidget(m_calendar);
    connect(m_calendar, &ElegantCalendarWidget::dateSelected, this,
            [this](const QDateTime& date) { m_highlighted = date; });
    // Enter on a day is "Done" with that day.
    connect(m_calendar, &ElegantCalendarWidget::dayActivated, this,
            [this] { Q_EMIT doneRequested(); });
    m_layout->addWidget(m_calendarBox);
    m_layout->addWidget(new PickerDivider(this));

    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("datePickerButtons"));
    auto* row = new QHBoxLayout(m_buttons);
    row->setSpacing(0);
    if (offerClear) {
        m_clear = ElegantDialogSurface::makeSecondaryButton(QStringLiteral("Clear due date"),
                                                            [this] { Q_EMIT clearRequested(); });
        m_clear->setObjectName(QStringLiteral("datePickerClear"));
        row->addWidget(m_clear);
    }
    row->addStretch(1);
    m_cancel = ElegantDialogSurface::makeSecondaryButton(QStringLiteral("Cancel"),
                                                         [this] { Q_EMIT cancelRequested(); });
    m_cancel->setObjectName(QStringLiteral("datePickerCancel"));
    row->addWidget(m_cancel);
    row->addSpacing(0); // the gap, sized in applyMetrics
    auto* done = new TextActionButton(
        QStringLiteral("Done"), TextStyles::labelStrong,
        [](const QWidget*) { return AppTheme::color(AppTheme::accent); },
        [this] { Q_EMIT doneRequested(); });
    done->setRadius(CornerRadii::all(4));
    done->setText(QStringLiteral("Done"));
    done->setAccessibleName(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("datePickerDone"));
    m_done = done;
    row->addWidget(m_done);
    m_layout->addWidget(m_buttons);
    applyMetrics();
}

QDateTime ElegantDatePickerPanel::highlightedDay() const
{
    return QDateTime(m_highlighted.date(), QTime(0, 0));
}

int ElegantDatePickerPanel::headerHeight() const
{
    const double s = ZoomScope::of(this);
    return int(std::ceil(TextStyles::labelStrong.lineHeight(s) + 2 * kHeaderPaddingV * s));
}

int ElegantDatePickerPanel::heightForWidth(int width) const
{
    return m_layout->totalHeightForWidth(width);
}

void ElegantDatePickerPanel::applyMetrics()
{
    m_layout->itemAt(0)->spacerItem()->changeSize(0, headerHeight(), QSizePolicy::Minimum,
                                                  QSizePolicy::Fixed);
    const int v = ZoomScope::pxi(this, kCalendarPaddingV);
    m_calendarBox->layout()->setContentsMargins(0, v, 0, v);
    m_buttons->layout()->setContentsMargins(
        ZoomScope::pxi(this, kButtonsPaddingH), ZoomScope::pxi(this, kButtonsPaddingV),
        ZoomScope::pxi(this, kButtonsPaddingH), ZoomScope::pxi(this, kButtonsPaddingV));
    auto* row = static_cast<QHBoxLayout*>(m_buttons->layout());
    for (int i = 0; i < row->count(); ++i) {
        QSpacerItem* spacer = row->itemAt(i)->spacerItem();
        if (spacer && spacer->sizePolicy().horizontalPolicy() != QSizePolicy::Expanding) {
            spacer->changeSize(ZoomScope::pxi(this, kButtonGap), 0, QSizePolicy::Fixed,
                               QSizePolicy::Minimum);
        }
    }
    row->invalidate();
    m_layout->invalidate();
    updateGeometry();
}

void ElegantDatePickerPanel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const double s = ZoomScope::of(this);
    painter.setFont(ZoomScope::font(this, TextStyles::labelStrong));
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(
        QRectF(kHeaderPaddingH * s, 0, width() - 2 * kHeaderPaddingH * s, headerHeight()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("Pick a due date"));
}

void ElegantDatePickerPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
