#include "widgets/office/calendar_section.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant_calendar_widget.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/calendar_event_card.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The widest the month grid grows; wider windows centre it.
constexpr double kCalendarMaxWidth = 760;

// The box of a day without events: secondary ground, a light border, the picture and the text.
class CalendarEmptyDay final : public QWidget {
public:
    CalendarEmptyDay(const QString& text, QPointer<StyledTextLabel>& label)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 32, 24, 32);
        column->setSpacing(12);
        column->addWidget(new AssetIconView(u"assets/icons/automated.svg"_s, 40,
                                            [](const QWidget* c) {
                                                return AppTheme::withOpacity(
                                                    AppTheme::txtSecondary(c), 0.6);
                                            }),
                          0, Qt::AlignHCenter);
        label = new StyledTextLabel(text, TextStyles::cardText, AppTheme::txtSecondary);
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label);
        setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        painter.setBrush(AppTheme::bgSecondary(this));
        const double radius = ZoomScope::px(this, 12);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

} // namespace

CalendarSection::CalendarSection(QList<TrackedEvent> events, Day day,
                                 std::function<void(const QDateTime& date)> onDateSelected,
                                 QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 96);
    column->setSpacing(16);
    m_calendar = new ElegantCalendarWidget(day.selected, std::move(events));
    column->addWidget(m_calendar, 0, Qt::AlignHCenter);
    connect(m_calendar, &ElegantCalendarWidget::dateSelected, this,
            [onDateSelected](const QDateTime& date) {
                if (onDateSelected) {
                    onDateSelected(date);
                }
            });
    m_heading = new StyledTextLabel({}, TextStyles::cardHeading, AppTheme::txtPrimary);
    column->addWidget(m_heading);
    m_list = new QVBoxLayout;
    m_list->setSpacing(12);
    column->addLayout(m_list);
    column->addStretch(1);
    setDay(std::move(day));
}

void CalendarSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitCalendar();
}

void CalendarSection::fitCalendar()
{
    const QMargins margins = layout()->contentsMargins();
    const int available = width() - margins.left() - margins.right();
    const int side = std::max(0, std::min(available, ZoomScope::pxi(this, kCalendarMaxWidth)));
    m_calendar->setFixedSize(side, m_calendar->heightForWidth(side));
}

void CalendarSection::setDay(Day day)
{
    if (m_calendar->selectedDate().date() != day.selected.date()) {
        m_calendar->setSelectedDate(day.selected);
    }
    m_heading->setText(day.heading);
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_cards = 0;
    m_empty = nullptr;
    if (day.events.isEmpty()) {
        m_list->addWidget(new CalendarEmptyDay(day.emptyText, m_empty));
        return;
    }
    for (const TrackedEvent& event : std::as_const(day.events)) {
        m_list->addWidget(new CalendarEventCard(event));
        ++m_cards;
    }
}

QString CalendarSection::headingText() const
{
    return m_heading->text();
}

QString CalendarSection::emptyText() const
{
    return m_empty ? m_empty->text() : QString();
}
