#include "theme/ui/elegant_calendar_widget.h"

#include "models/calendar_utils.h"
#include "theme/event_type_utils.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/keld_palette.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/zoom_scope.h"
#include "utils/timestamp.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr double kOuterMargin = 16;
constexpr double kCardRadius = 8;
constexpr double kCardBorder = 0.5;
constexpr double kHeaderPadding = 16;
constexpr double kHeaderGap = 16;
constexpr double kNavPadding = 8;
constexpr double kNavIcon = 18;
constexpr double kNavRadius = 8;
constexpr double kTitlePadding = 4;
constexpr double kTitleGap = 2;
constexpr double kTitleRadius = 4;
constexpr double kPillPaddingH = 16;
constexpr double kPillPaddingV = 8;
constexpr double kPillRadius = 16;
constexpr double kWeekdayPaddingH = 16;
constexpr double kWeekdayPaddingV = 8;
constexpr double kWeekdayLabelPadding = 8;
constexpr double kDaysPadding = 8;
constexpr double kDaysSpacing = 2;
constexpr double kDayAspect = 1.4;
constexpr double kDayRadius = 6;
constexpr double kDotSize = 4;
constexpr double kDotMargin = 1;
constexpr double kDotGap = 2;
constexpr int kMaxDots = 3;
constexpr double kPickPadding = 16;
constexpr double kPickSpacing = 6;
constexpr double kPickAspect = 2;
constexpr double kPickRadius = 6;
constexpr int kPickColumns = 4;
constexpr int kPickCount = 12;
constexpr double kFadedOpacity = 0.25;

const std::array<const char*, 12> kMonthNames{"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
const std::array<const char*, 12> kMonthShort{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<const char*, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

QDateTime localMidnight(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

QDate firstOfMonth(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

double navSide()
{
    return kNavIcon + 2 * kNavPadding + 2; // the 1-wide border on both sides
}

double titleHeight()
{
    return 2 * kTitlePadding + TextStyles::headlineMedium.lineHeight() + kTitleGap +
           TextStyles::bodyMedium.lineHeight();
}

double pillHeight()
{
    return TextStyles::labelSmallStrong.lineHeight() + 2 * kPillPaddingV + 2;
}

double headerHeight()
{
    return 2 * kHeaderPadding + std::max({titleHeight(), navSide(), pillHeight()});
}

double weekdayHeight()
{
    return 2 * kWeekdayPaddingV + 2 * kWeekdayLabelPadding +
           TextStyles::labelSmallStrong.lineHeight();
}

void drawText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
              const QColor& color, Qt::Alignment alignment)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine, text);
    painter.restore();
}

void strokeRoundedRect(QPainter& painter, const QRectF& rect, double radius, double width,
                       const QColor& color)
{
    painter.save();
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2),
                            std::max(0.0, radius - width / 2), std::max(0.0, radius - width / 2));
    painter.restore();
}

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, brush);
}
} // namespace

struct ElegantCalendarWidget::Geometry {
    double scale = 1;
    QRectF card;
    QRectF header;
    QRectF previous;
    QRectF title;
    QRectF today;
    QRectF next;
    QRectF weekdays;
    QRectF grid;
    int columns = 7;
    int rows = 0;
    double cellWidth = 0;
    double cellHeight = 0;
    double spacing = 0;
    double height = 0;
};

ElegantCalendarWidget::ElegantCalendarWidget(const QDateTime& selectedDate,
                                             QList<TrackedEvent> events, QWidget* parent)
    : QWidget(parent)
    , m_selectedDate(selectedDate)
    , m_currentMonth(firstOfMonth(selectedDate.date()))
    , m_yearPageStart(selectedDate.date().year() / 12 * 12)
    , m_events(std::move(events))
{
    setObjectName(QStringLiteral("ElegantCalendarWidget"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    const auto navButton = [this](const AppIcon& icon) {
        auto* button = new PaintedPressable(
            [icon](QPainter& painter, const PaintedPressable* self) {
                const double s = ZoomScope::of(self);
                const QRectF r = QRectF(self->rect());
                fillRoundedRect(painter, r, kNavRadius * s, AppTheme::bg(self));
                self->paintWash(painter, r, kNavRadius);
                strokeRoundedRect(painter, r, kNavRadius * s, ZoomScope::px(self, 1),
                                  AppTheme::bdrLight(self));
                const double side = kNavIcon * s;
                AppIcons::paint(
                    painter,
                    QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side), icon,
                    AppTheme::txtPrimary(self));
            },
            this);
        return button;
    };
    auto* previous = navButton(AppIcons::chevronLeft);
    previous->setObjectName(QStringLiteral("calendarPrevious"));
    connect(previous, &ElegantPressable::tapped, this, &ElegantCalendarWidget::onPrevious);
    m_previous = previous;
    auto* next = navButton(AppIcons::chevronRight);
    next->setObjectName(QStringLiteral("calendarNext"));
    connect(next, &ElegantPressable::tapped, this, &ElegantCalendarWidget::onNext);
    m_next = next;

    auto* title = new PaintedPressable(
        [this](QPainter& painter, const PaintedPressable* self) {
            const double s = ZoomScope::of(self);
            const QRectF r = QRectF(self->rect());
            self->paintWash(painter, r, kTitleRadius);
            const double pad = kTitlePadding * s;
            const double primaryH = TextStyles::headlineMedium.lineHeight(s);
            const QRectF text(r.left() + pad, r.center().y() - (titleHeight() * s) / 2 + pad,
                              r.width() - 2 * pad, primaryH);
            drawText(painter, text, headerPrimary(),
                     ZoomScope::font(self, TextStyles::headlineMedium), AppTheme::txtPrimary(self),
                     Qt::AlignLeft | Qt::AlignVCenter);
            const QRectF second(text.left(), text.bottom() + kTitleGap * s, text.width(),
                                TextStyles::bodyMedium.lineHeight(s));
            drawText(painter, second, headerSecondary(),
                     ZoomScope::font(self, TextStyles::bodyMedium), AppTheme::txtSecondary(self),
                     Qt::AlignLeft | Qt::AlignVCenter);
        },
        this);
    title->setObjectName(QStringLiteral("calendarTitle"));
    connect(title, &ElegantPressable::tapped, this, &ElegantCalendarWidget::cycleView);
    m_title = title;

    auto* today = new PaintedPressable(
        [](QPainter& painter, const PaintedPressable* self) {
            const double s = ZoomScope::of(self);
            const QRectF r = QRectF(self->rect());
            const double radius = std::min(kPillRadius * s, r.height() / 2);
            fillRoundedRect(painter, r, radius, AppTheme::bg(self));
            self->paintWash(painter, r, radius / s);
            strokeRoundedRect(painter, r, radius, ZoomScope::px(self, 1), AppTheme::bdrLight(self));
            drawText(painter, r, QStringLiteral("Today"),
                     ZoomScope::font(self, TextStyles::labelSmallStrong),
                     AppTheme::txtPrimary(self), Qt::AlignCenter);
        },
        this);
    today->setObjectName(QStringLiteral("calendarToday"));
    today->setAccessibleName(QStringLiteral("Today"));
    connect(today, &ElegantPressable::tapped, this, &ElegantCalendarWidget::goToToday);
    m_today = today;

    for (int i = 0; i < 31; ++i) {
        auto* cell = new PaintedPressable(
            [this, i](QPainter& painter, const PaintedPressable* self) {
                paintDayCell(painter, const_cast<PaintedPressable*>(self), i);
            },
            this);
        cell->setObjectName(QStringLiteral("calendarDay%1").arg(i + 1));
        cell->installEventFilter(this);
        connect(cell, &ElegantPressable::tapped, this, [this, i] { pickDay(i + 1); });
        m_dayCells.append(cell);
    }
    for (int i = 0; i < kPickCount; ++i) {
        auto* cell = new PaintedPressable(
            [this, i](QPainter& painter, const PaintedPressable* self) {
                paintPickCell(painter, const_cast<PaintedPressable*>(self), i);
            },
            this);
        cell->setObjectName(QStringLiteral("calendarPick%1").arg(i));
        cell->installEventFilter(this);
        connect(cell, &ElegantPressable::tapped, this, [this, i] { pickCellTapped(i); });
        m_pickCells.append(cell);
    }
    setTabOrder(previous, title);
    setTabOrder(title, today);
    setTabOrder(today, next);

    buildEventsCache();
    refreshCells();
}

ElegantCalendarWidget::~ElegantCalendarWidget() = default;

void ElegantCalendarWidget::setSelectedDate(const QDateTime& selectedDate)
{
    if (selectedDate == m_selectedDate) {
        return;
    }
    const QDate month = firstOfMonth(selectedDate.date());
    m_selectedDate = selectedDate;
    if (month != m_currentMonth) {
        // Deliberately rebuilt for the new month too, so its markers are never stale.
        m_currentMonth = month;
        buildEventsCache();
    }
    refreshCells();
}

void ElegantCalendarWidget::setEvents(QList<TrackedEvent> events)
{
    m_events = std::move(events);
    buildEventsCache();
    update();
    for (QWidget* cell : std::as_const(m_dayCells)) {
        cell->update();
    }
    refreshCells();
}

void ElegantCalendarWidget::setFirstDate(std::optional<QDate> firstDate)
{
    m_firstDate = firstDate;
    refreshCells();
}

void ElegantCalendarWidget::setLastDate(std::optional<QDate> lastDate)
{
    m_lastDate = lastDate;
    refreshCells();
}

QString ElegantCalendarWidget::headerPrimary() const
{
    switch (m_view) {
    case View::days:
        return QString::fromLatin1(kMonthNames.at(m_currentMonth.month() - 1));
    case View::months:
        return QString::number(m_currentMonth.year());
    case View::years:
        return QStringLiteral("%1 – %2").arg(m_yearPageStart).arg(m_yearPageStart + 11);
    }
    return {};
}

QString ElegantCalendarWidget::headerSecondary() const
{
    switch (m_view) {
    case View::days:
        return QString::number(m_currentMonth.year());
    case View::months:
        return QStringLiteral("Pick a month");
    case View::years:
        return QStringLiteral("Pick a year");
    }
    return {};
}

int ElegantCalendarWidget::leadingBlanks() const
{
    return m_currentMonth.dayOfWeek() % 7; // Qt: Monday 1 … Sunday 7
}

int ElegantCalendarWidget::rowCount() const
{
    return (leadingBlanks() + m_currentMonth.daysInMonth() + 6) / 7;
}

std::pair<int, QString> ElegantCalendarWidget::markersFor(qsizetype eventCount)
{
    const int dots = int(std::min<qsizetype>(kMaxDots, std::max<qsizetype>(0, eventCount)));
    const qsizetype more = eventCount - kMaxDots;
    return {dots, more > 0 ? QStringLiteral("+%1").arg(more) : QString()};
}

QString ElegantCalendarWidget::dayKey(const QDate& day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QList<TrackedEvent> ElegantCalendarWidget::eventsForDate(const QDate& day) const
{
    return m_eventsCache.value(dayKey(day));
}

bool ElegantCalendarWidget::isOutOfRange(const QDate& day) const
{
    return (m_firstDate && day < *m_firstDate) || (m_lastDate && day > *m_lastDate);
}

bool ElegantCalendarWidget::isMonthOutOfRange(int year, int month) const
{
    const int value = year * 12 + month;
    return (m_firstDate && value < m_firstDate->year() * 12 + m_firstDate->month()) ||
           (m_lastDate && value > m_lastDate->year() * 12 + m_lastDate->month());
}

bool ElegantCalendarWidget::isYearOutOfRange(int year) const
{
    return (m_firstDate && year < m_firstDate->year()) || (m_lastDate && year > m_lastDate->year());
}

QWidget* ElegantCalendarWidget::previousButton() const
{
    return m_previous;
}

QWidget* ElegantCalendarWidget::nextButton() const
{
    return m_next;
}

QWidget* ElegantCalendarWidget::titleButton() const
{
    return m_title;
}

QWidget* ElegantCalendarWidget::todayButton() const
{
    return m_today;
}

QWidget* ElegantCalendarWidget::dayCell(int day) const
{
    if (m_view != View::days || day < 1 || day > m_currentMonth.daysInMonth()) {
        return nullptr;
    }
    return m_dayCells.at(day - 1);
}

QWidget* ElegantCalendarWidget::pickCell(int index) const
{
    if (m_view == View::days || index < 0 || index >= kPickCount) {
        return nullptr;
    }
    return m_pickCells.at(index);
}

void ElegantCalendarWidget::buildEventsCache()
{
    m_eventsCache.clear();
    const QDate start = m_currentMonth.addMonths(-1);
    const QDate end = m_currentMonth.addMonths(2).addDays(-1);
    for (QDate day = start; day <= end; day = day.addDays(1)) {
        const QString key = dayKey(day);
        if (!m_eventsCache.contains(key)) {
            m_eventsCache.insert(key,
                                 CalendarUtils::getEventsForDate(localMidnight(day), m_events));
        }
    }
}

void ElegantCalendarWidget::setView(View view)
{
    m_view = view;
    refreshCells();
}

void ElegantCalendarWidget::onPrevious()
{
    switch (m_view) {
    case View::days:
        m_currentMonth = m_currentMonth.addMonths(-1);
        break;
    case View::months:
        m_currentMonth = m_currentMonth.addYears(-1);
        break;
    case View::years:
        m_yearPageStart -= 12;
        refreshCells();
        return;
    }
    buildEventsCache();
    refreshCells();
    Q_EMIT monthChanged(localMidnight(m_currentMonth));
}

void ElegantCalendarWidget::onNext()
{
    switch (m_view) {
    case View::days:
        m_currentMonth = m_currentMonth.addMonths(1);
        break;
    case View::months:
        m_currentMonth = m_currentMonth.addYears(1);
        break;
    case View::years:
        m_yearPageStart += 12;
        refreshCells();
        return;
    }
    buildEventsCache();
    refreshCells();
    Q_EMIT monthChanged(localMidnight(m_currentMonth));
}

void ElegantCalendarWidget::cycleView()
{
    switch (m_view) {
    case View::days:
        setView(View::months);
        break;
    case View::months:
        m_yearPageStart = m_currentMonth.year() / 12 * 12;
        setView(View::years);
        break;
    case View::years:
        setView(View::days);
        break;
    }
}

void ElegantCalendarWidget::goToToday()
{
    m_view = View::days;
    const QDateTime now = Timestamp::now().toQDateTime().toLocalTime();
    m_selectedDate = now;
    m_currentMonth = firstOfMonth(now.date());
    buildEventsCache();
    refreshCells();
    // Copies: a receiver may rebuild or delete the calendar.
    const QDateTime month = localMidnight(m_currentMonth);
    const QPointer<ElegantCalendarWidget> self(this);
    Q_EMIT dateSelected(now);
    if (self) {
        Q_EMIT monthChanged(month);
    }
}

void ElegantCalendarWidget::pickDay(int day)
{
    const QDate date(m_currentMonth.year(), m_currentMonth.month(), day);
    if (!date.isValid() || isOutOfRange(date)) {
        return;
    }
    m_selectedDate = localMidnight(date);
    refreshCells();
    Q_EMIT dateSelected(localMidnight(date));
}

void ElegantCalendarWidget::pickCellTapped(int index)
{
    if (m_view == View::years) {
        const int year = m_yearPageStart + index;
        if (isYearOutOfRange(year)) {
            return;
        }
        m_currentMonth = QDate(year, m_currentMonth.month(), 1);
        setView(View::months);
    } else if (m_view == View::months) {
        const int month = index + 1;
        if (isMonthOutOfRange(m_currentMonth.year(), month)) {
            return;
        }
        m_currentMonth = QDate(m_currentMonth.year(), month, 1);
        m_view = View::days;
        buildEventsCache();
        refreshCells();
        Q_EMIT monthChanged(localMidnight(m_currentMonth));
    }
}

void ElegantCalendarWidget::refreshCells()
{
    const QLocale english(QLocale::English);
    const int days = m_currentMonth.daysInMonth();
    for (int i = 0; i < m_dayCells.size(); ++i) {
        auto* cell = static_cast<PaintedPressable*>(m_dayCells.at(i));
        const bool shown = m_view == View::days && i < days;
        if (shown) {
            const QDate date(m_currentMonth.year(), m_currentMonth.month(), i + 1);
            cell->setTappable(!isOutOfRange(date));
            QString name = english.toString(date, QStringLiteral("dddd, d MMMM yyyy"));
            const qsizetype count = eventsForDate(date).size();
            if (count > 0) {
                name += count == 1 ? QStringLiteral(", 1 event")
                                   : QStringLiteral(", %1 events").arg(count);
            }
            cell->setAccessibleName(name);
        }
        cell->setVisible(shown);
        cell->update();
    }
    for (int i = 0; i < m_pickCells.size(); ++i) {
        auto* cell = static_cast<PaintedPressable*>(m_pickCells.at(i));
        const bool shown = m_view != View::days;
        if (m_view == View::months) {
            cell->setTappable(!isMonthOutOfRange(m_currentMonth.year(), i + 1));
            cell->setAccessibleName(QStringLiteral("%1 %2")
                                        .arg(QString::fromLatin1(kMonthNames.at(i)))
                                        .arg(m_currentMonth.year()));
        } else if (m_view == View::years) {
            cell->setTappable(!isYearOutOfRange(m_yearPageStart + i));
            cell->setAccessibleName(QString::number(m_yearPageStart + i));
        }
        cell->setVisible(shown);
        cell->update();
    }
    const char* unit = m_view == View::days ? "month" : m_view == View::months ? "year" : "years";
    m_previous->setAccessibleName(QStringLiteral("Previous %1").arg(QLatin1String(unit)));
    m_next->setAccessibleName(QStringLiteral("Next %1").arg(QLatin1String(unit)));
    m_title->setAccessibleName(
        QStringLiteral("%1 %2, change view").arg(headerPrimary(), headerSecondary()));
    m_title->update();
    updateGeometry();
    relayout();
    update();
}

ElegantCalendarWidget::Geometry ElegantCalendarWidget::geometryFor(int width) const
{
    Geometry g;
    const double s = ZoomScope::of(this);
    g.scale = s;
    const double cardWidth = std::max(0.0, width - 2 * kOuterMargin * s);
    double y = 0;
    g.header = QRectF(kOuterMargin * s, y, cardWidth, headerHeight() * s);
    const double rowTop = g.header.top() + kHeaderPadding * s;
    const double rowHeight = g.header.height() - 2 * kHeaderPadding * s;
    const double centreY = rowTop + rowHeight / 2;
    const double nav = navSide() * s;
    const double left = g.header.left() + kHeaderPadding * s;
    const double right = g.header.right() - kHeaderPadding * s;
    g.previous = QRectF(left, centreY - nav / 2, nav, nav);
    g.next = QRectF(right - nav, centreY - nav / 2, nav, nav);
    const QFontMetricsF pillMetrics(TextStyles::labelSmallStrong.font(s));
    const double pillWidth = std::ceil(pillMetrics.horizontalAdvance(QStringLiteral("Today"))) +
                             2 * kPillPaddingH * s + 2 * s;
    const double pillH = pillHeight() * s;
    g.today =
        QRectF(g.next.left() - kHeaderGap * s - pillWidth, centreY - pillH / 2, pillWidth, pillH);
    const double titleLeft = g.previous.right() + kHeaderGap * s;
    const double titleH = titleHeight() * s;
    g.title =
        QRectF(titleLeft, centreY - titleH / 2, std::max(0.0, g.today.left() - titleLeft), titleH);
    y = g.header.bottom();

    if (m_view == View::days) {
        g.weekdays = QRectF(g.header.left(), y, cardWidth, weekdayHeight() * s);
        y = g.weekdays.bottom();
        const double pad = kDaysPadding * s;
        g.columns = 7;
        g.rows = rowCount();
        g.spacing = kDaysSpacing * s;
        g.cellWidth = std::max(0.0, (cardWidth - 2 * pad - 6 * g.spacing) / 7);
        g.cellHeight = g.cellWidth / kDayAspect;
        g.grid = QRectF(g.header.left() + pad, y + pad, cardWidth - 2 * pad,
                        g.rows * g.cellHeight + (g.rows - 1) * g.spacing);
        y = g.grid.bottom() + pad;
    } else {
        const double pad = kPickPadding * s;
        g.columns = kPickColumns;
        g.rows = kPickCount / kPickColumns;
        g.spacing = kPickSpacing * s;
        g.cellWidth =
            std::max(0.0, (cardWidth - 2 * pad - (kPickColumns - 1) * g.spacing) / kPickColumns);
        g.cellHeight = g.cellWidth / kPickAspect;
        g.grid = QRectF(g.header.left() + pad, y + pad, cardWidth - 2 * pad,
                        g.rows * g.cellHeight + (g.rows - 1) * g.spacing);
        y = g.grid.bottom() + pad;
    }
    g.card = QRectF(g.header.left(), 0, cardWidth, y);
    g.height = y;
    return g;
}

int ElegantCalendarWidget::heightForWidth(int width) const
{
    return int(std::ceil(geometryFor(width).height));
}

QSize ElegantCalendarWidget::sizeHint() const
{
    const int w = qRound(380 * ZoomScope::of(this));
    return {w, heightForWidth(w)};
}

QSize ElegantCalendarWidget::minimumSizeHint() const
{
    const int w = qRound(300 * ZoomScope::of(this));
    return {w, heightForWidth(w)};
}

void ElegantCalendarWidget::relayout()
{
    const Geometry g = geometryFor(width());
    const auto place = [](QWidget* widget, const QRectF& rect) {
        widget->setGeometry(QRect(qRound(rect.left()), qRound(rect.top()), qRound(rect.width()),
                                  qRound(rect.height())));
    };
    place(m_previous, g.previous);
    place(m_title, g.title);
    place(m_today, g.today);
    place(m_next, g.next);
    const auto cellRect = [&g](int index) {
        const int row = index / g.columns;
        const int column = index % g.columns;
        const double x = g.grid.left() + column * (g.cellWidth + g.spacing);
        const double y = g.grid.top() + row * (g.cellHeight + g.spacing);
        return QRectF(x, y, g.cellWidth, g.cellHeight);
    };
    if (m_view == View::days) {
        const int blanks = leadingBlanks();
        for (int i = 0; i < m_currentMonth.daysInMonth(); ++i) {
            place(m_dayCells.at(i), cellRect(blanks + i));
        }
    } else {
        for (int i = 0; i < kPickCount; ++i) {
            place(m_pickCells.at(i), cellRect(i));
        }
    }
}

void ElegantCalendarWidget::paintDayCell(QPainter& painter, QWidget* widget, int index) const
{
    auto* cell = static_cast<PaintedPressable*>(widget);
    const double s = ZoomScope::of(cell);
    const QDate date(m_currentMonth.year(), m_currentMonth.month(), index + 1);
    const QDate today = Timestamp::now().toQDateTime().toLocalTime().date();
    const bool selected = CalendarUtils::isSameDay(localMidnight(date), m_selectedDate);
    const bool isToday = date == today;
    const bool outOfRange = isOutOfRange(date);
    const QRectF r = QRectF(cell->rect());
    const double radius = kDayRadius * s;

    QColor number;
    int weight = 500;
    if (selected) {
        QLinearGradient gradient(r.topLeft(), r.bottomRight());
        gradient.setColorAt(0, AppTheme::color(AppTheme::brandPrimary));
        gradient.setColorAt(1, AppTheme::color(AppTheme::brandSecondary));
        fillRoundedRect(painter, r, radius, gradient);
        strokeRoundedRect(painter, r, radius, ZoomScope::px(cell, 0.5), AppTheme::bdrLight(cell));
        number = QColor::fromRgba(KeldPalette::white);
        weight = 700;
    } else if (isToday) {
        fillRoundedRect(painter, r, radius, AppTheme::bgSecondary(cell));
        strokeRoundedRect(painter, r, radius, ZoomScope::px(cell, 1.0), AppTheme::bdrLight(cell));
        number = AppTheme::color(AppTheme::brandSecondary);
        weight = 700;
    } else {
        strokeRoundedRect(painter, r, radius, ZoomScope::px(cell, 0.5), AppTheme::bdrLight(cell));
        number = AppTheme::txtPrimary(cell);
    }
    if (outOfRange) {
        number = AppTheme::withOpacity(AppTheme::txtSecondary(cell), kFadedOpacity);
    }
    cell->paintWash(painter, r, kDayRadius);
    cell->paintFocusRing(painter, r, kDayRadius);

    const QList<TrackedEvent> events = eventsForDate(date);
    const TextStyle numberStyle = TextStyles::bodyMedium.withSize(14).withWeight(weight);
    const double numberH = numberStyle.lineHeight(s);
    const auto [dots, moreText] = markersFor(events.size());
    const QFont moreFont = ZoomScope::font(cell, TextStyles::labelSmallStrong.withSize(8));
    const double markersH =
        events.isEmpty()
            ? 0
            : std::max(kDotSize * s, moreText.isEmpty()
                                         ? 0.0
                                         : TextStyles::labelSmallStrong.withSize(8).lineHeight(s));
    const double contentH = numberH + (events.isEmpty() ? 0 : kDotGap * s + markersH);
    const double top = r.center().y() - contentH / 2;
    drawText(painter, QRectF(r.left(), top, r.width(), numberH), QString::number(index + 1),
             ZoomScope::font(cell, numberStyle), number, Qt::AlignCenter);
    if (events.isEmpty()) {
        return;
    }
    const double dotSlot = (kDotSize + 2 * kDotMargin) * s;
    const double moreWidth =
        moreText.isEmpty() ? 0 : QFontMetricsF(moreFont).horizontalAdvance(moreText);
    const double rowWidth = dots * dotSlot + moreWidth;
    const double rowTop = top + numberH + kDotGap * s;
    double x = r.center().x() - rowWidth / 2;
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < dots; ++i) {
        painter.setBrush(EventTypeUtils::getCalendarIndicatorColor(events.at(i).type()));
        const double d = kDotSize * s;
        painter.drawEllipse(QRectF(x + kDotMargin * s, rowTop + (markersH - d) / 2, d, d));
        x += dotSlot;
    }
    painter.restore();
    if (!moreText.isEmpty()) {
        drawText(painter, QRectF(x, rowTop, moreWidth + 1, markersH), moreText, moreFont,
                 selected ? QColor::fromRgba(KeldPalette::white) : AppTheme::txtSecondary(cell),
                 Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void ElegantCalendarWidget::paintPickCell(QPainter& painter, QWidget* widget, int index) const
{
    auto* cell = static_cast<PaintedPressable*>(widget);
    const double s = ZoomScope::of(cell);
    const QRectF r = QRectF(cell->rect());
    const double radius = kPickRadius * s;
    bool selected = false;
    bool disabled = false;
    QString label;
    if (m_view == View::months) {
        selected = m_currentMonth.month() == index + 1;
        disabled = isMonthOutOfRange(m_currentMonth.year(), index + 1);
        label = QString::fromLatin1(kMonthShort.at(index));
    } else {
        const int year = m_yearPageStart + index;
        selected = m_currentMonth.year() == year;
        disabled = isYearOutOfRange(year);
        label = QString::number(year);
    }
    if (cell->reactsToInput() && (cell->isHovered() || cell->isPressed())) {
        fillRoundedRect(painter, r, radius, AppTheme::bgSecondary(cell));
        if (cell->isPressed()) {
            fillRoundedRect(painter, r, radius, AppTheme::subtleOverlay(cell, 0.04));
        }
    }
    QColor text;
    if (selected) {
        fillRoundedRect(painter, r, radius, AppTheme::withOpacity(AppTheme::accent, 0.15));
        strokeRoundedRect(painter, r, radius, ZoomScope::px(cell, 1),
                          AppTheme::color(AppTheme::accent));
        text = AppTheme::color(AppTheme::accent);
    } else {
        strokeRoundedRect(painter, r, radius, ZoomScope::px(cell, 0.5),
                          AppTheme::withOpacity(AppTheme::bdrNeutral(cell), 0.25));
        text = AppTheme::txtPrimary(cell);
    }
    if (disabled) {
        text = AppTheme::withOpacity(AppTheme::txtPrimary(cell), kFadedOpacity);
    }
    drawText(painter, r, label,
             ZoomScope::font(cell, TextStyles::labelMedium.withWeight(selected ? 600 : 500)), text,
             Qt::AlignCenter);
    cell->paintFocusRing(painter, r, kPickRadius);
}

void ElegantCalendarWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    const Geometry g = geometryFor(width());
    const double s = g.scale;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = kCardRadius * s;
    fillRoundedRect(painter, g.card, radius, AppTheme::chatBubbleUser(this));

    // The header: rounded at the top only.
    QPainterPath header;
    const QRectF h = g.header;
    header.moveTo(h.left(), h.bottom());
    header.lineTo(h.left(), h.top() + radius);
    header.arcTo(QRectF(h.left(), h.top(), 2 * radius, 2 * radius), 180, -90);
    header.lineTo(h.right() - radius, h.top());
    header.arcTo(QRectF(h.right() - 2 * radius, h.top(), 2 * radius, 2 * radius), 90, -90);
    header.lineTo(h.right(), h.bottom());
    header.closeSubpath();
    painter.fillPath(header, AppTheme::bgSecondary(this));

    if (m_view == View::days) {
        const QRectF inner = g.weekdays.adjusted(kWeekdayPaddingH * s, kWeekdayPaddingV * s,
                                                 -kWeekdayPaddingH * s, -kWeekdayPaddingV * s);
        const double column = inner.width() / 7;
        const QFont font = ZoomScope::font(this, TextStyles::labelSmallStrong);
        for (int i = 0; i < 7; ++i) {
            drawText(painter,
                     QRectF(inner.left() + i * column, inner.top(), column, inner.height()),
                     QString::fromLatin1(kWeekdays.at(i)), font, AppTheme::txtSecondary(this),
                     Qt::AlignCenter);
        }
    }
    strokeRoundedRect(painter, g.card, radius, ZoomScope::px(this, kCardBorder),
                      AppTheme::bdrLight(this));
}

void ElegantCalendarWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ElegantCalendarWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        relayout();
    }
    QWidget::changeEvent(event);
}

void ElegantCalendarWidget::focusSelectedDay()
{
    QWidget* target = m_view == View::days && firstOfMonth(m_selectedDate.date()) == m_currentMonth
                          ? m_dayCells.at(m_selectedDate.date().day() - 1)
                          : nullptr;
    if (!target || target->focusPolicy() == Qt::NoFocus) {
        const QList<QWidget*>& cells = m_view == View::days ? m_dayCells : m_pickCells;
        const int count = m_view == View::days ? m_currentMonth.daysInMonth() : kPickCount;
        target = nullptr;
        for (int i = 0; i < count && !target; ++i) {
            if (cells.at(i)->focusPolicy() != Qt::NoFocus) {
                target = cells.at(i);
            }
        }
    }
    (target ? target : m_next)->setFocus(Qt::TabFocusReason);
}

void ElegantCalendarWidget::moveFocusTo(const QDate& day)
{
    if (!day.isValid() || isOutOfRange(day)) {
        return;
    }
    const QDate month = firstOfMonth(day);
    const bool monthMoved = month != m_currentMonth;
    if (monthMoved) {
        m_currentMonth = month;
        buildEventsCache();
        refreshCells();
    }
    m_dayCells.at(day.day() - 1)->setFocus(Qt::TabFocusReason);
    if (monthMoved) {
        // Last: a receiver may rebuild or delete the calendar.
        Q_EMIT monthChanged(localMidnight(month));
    }
}

bool ElegantCalendarWidget::handleDayKey(QWidget* cell, const QKeyEvent* key)
{
    const int index = int(m_dayCells.indexOf(cell));
    if (index < 0 || index >= m_currentMonth.daysInMonth()) {
        return false;
    }
    const QDate day(m_currentMonth.year(), m_currentMonth.month(), index + 1);
    switch (key->key()) {
    case Qt::Key_Left:
        moveFocusTo(day.addDays(-1));
        return true;
    case Qt::Key_Right:
        moveFocusTo(day.addDays(1));
        return true;
    case Qt::Key_Up:
        moveFocusTo(day.addDays(-7));
        return true;
    case Qt::Key_Down:
        moveFocusTo(day.addDays(7));
        return true;
    case Qt::Key_PageUp:
        moveFocusTo(day.addMonths(-1));
        return true;
    case Qt::Key_PageDown:
        moveFocusTo(day.addMonths(1));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (key->isAutoRepeat() || isOutOfRange(day)) {
            return true;
        }
        const QPointer<ElegantCalendarWidget> self(this);
        pickDay(index + 1);
        if (self) {
            Q_EMIT dayActivated(localMidnight(day));
        }
        return true;
    }
    default:
        return false;
    }
}

bool ElegantCalendarWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (m_view == View::days) {
        return handleDayKey(static_cast<QWidget*>(watched), key) ||
               QWidget::eventFilter(watched, event);
    }
    // Arrow keys move the focus through the cells of the grid shown, skipping faded ones.
    int step = 0;
    const int columns = m_view == View::days ? 7 : kPickColumns;
    switch (key->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -columns;
        break;
    case Qt::Key_Down:
        step = columns;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    const QList<QWidget*>& cells = m_view == View::days ? m_dayCells : m_pickCells;
    const int count = m_view == View::days ? m_currentMonth.daysInMonth() : kPickCount;
    int index = int(cells.indexOf(static_cast<QWidget*>(watched)));
    if (index < 0) {
        return false;
    }
    for (index += step; index >= 0 && index < count; index += step) {
        if (cells.at(index)->focusPolicy() != Qt::NoFocus) {
            cells.at(index)->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}
