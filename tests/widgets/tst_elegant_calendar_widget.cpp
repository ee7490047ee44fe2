#include "support/test_registry.h"

#include "support/test_clock.h"
#include "theme/ui/elegant_calendar_widget.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
using View = ElegantCalendarWidget::View;

QDateTime midnight(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// 15 March 2026, 14:30 local.
const QDateTime kNow(QDate(2026, 3, 15), QTime(14, 30));

TrackedEvent makeEvent(const QString& id, const QDateTime& date, EventType type)
{
    TrackedEvent::Fields f;
    f.id = id;
    f.title = id;
    f.date = Timestamp::fromQDateTime(date);
    f.type = type;
    return TrackedEvent(f);
}

struct Stage {
    TestClock clock{kNow.toMSecsSinceEpoch() * 1000};
    std::unique_ptr<ElegantCalendarWidget> calendar;
    std::unique_ptr<QSignalSpy> dates;
    std::unique_ptr<QSignalSpy> months;

    explicit Stage(const QDateTime& selected, QList<TrackedEvent> events = {})
        : calendar(std::make_unique<ElegantCalendarWidget>(selected, std::move(events)))
    {
        dates = std::make_unique<QSignalSpy>(calendar.get(), &ElegantCalendarWidget::dateSelected);
        months = std::make_unique<QSignalSpy>(calendar.get(), &ElegantCalendarWidget::monthChanged);
        calendar->resize(380, calendar->heightForWidth(380));
        calendar->show();
    }

    void click(QWidget* widget) const
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // "next", "prev", "title", "today", "pick:N", "day:N".
    void run(const QStringList& actions) const
    {
        for (const QString& action : actions) {
            if (action == QLatin1String("next")) {
                click(calendar->nextButton());
            } else if (action == QLatin1String("prev")) {
                click(calendar->previousButton());
            } else if (action == QLatin1String("title")) {
                click(calendar->titleButton());
            } else if (action == QLatin1String("today")) {
                click(calendar->todayButton());
            } else if (action.startsWith(QLatin1String("pick:"))) {
                click(calendar->pickCell(action.mid(5).toInt()));
            } else if (action.startsWith(QLatin1String("day:"))) {
                click(calendar->dayCell(action.mid(4).toInt()));
            }
        }
    }

    [[nodiscard]] QList<QDateTime> reported(const QSignalSpy& spy) const
    {
        QList<QDateTime> out;
        for (const QList<QVariant>& args : spy) {
            out.append(args.at(0).toDateTime());
        }
        return out;
    }
};
} // namespace

Q_DECLARE_METATYPE(ElegantCalendarWidget::View)

class TestElegantCalendarWidget final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void grid_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("rows");
        QTest::newRow("February 2026 starts on Sunday: 4 rows, no blanks")
            << QDate(2026, 2, 1) << 0 << 4;
        QTest::newRow("March 2026: 5 rows") << QDate(2026, 3, 1) << 0 << 5;
        QTest::newRow("31 days from a Friday: 6 rows") << QDate(2026, 5, 1) << 5 << 6;
        QTest::newRow("31 days from a Saturday: 6 rows") << QDate(2026, 8, 1) << 6 << 6;
        QTest::newRow("30 days from a Saturday: 5 rows") << QDate(2026, 11, 1) << 0 << 5;
    }

    void grid()
    {
        QFETCH(QDate, month);
        QFETCH(int, blanks);
        QFETCH(int, rows);
        const Stage stage(QDateTime(month.addDays(3), QTime(9, 0)));
        QCOMPARE(stage.calendar->leadingBlanks(), blanks);
        QCOMPARE(stage.calendar->rowCount(), rows);
        QCOMPARE(stage.calendar->dayCell(month.daysInMonth())->isVisible(), true);
        QCOMPARE(stage.calendar->dayCell(month.daysInMonth() + 1), nullptr);
        // Cells are 1.4 times as wide as high.
        const QSize cell = stage.calendar->dayCell(1)->size();
        QVERIFY(qAbs(cell.width() / 1.4 - cell.height()) <= 1.0);
    }

    void navigation_data()
    {
        QTest::addColumn<QDateTime>("selected");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<View>("view");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QList<QDateTime>>("reports");

        QTest::newRow("next from December reports 1 January 2027")
            << midnight(2026, 12, 9) << QStringList{"next"} << QDate(2027, 1, 1) << View::days
            << QStringLiteral("January 2027") << QList<QDateTime>{midnight(2027, 1, 1)};
        QTest::newRow("previous from January shows December before")
            << midnight(2026, 1, 9) << QStringList{"prev"} << QDate(2025, 12, 1) << View::days
            << QStringLiteral("December 2025") << QList<QDateTime>{midnight(2025, 12, 1)};
        QTest::newRow("months view: next keeps the month and moves the year")
            << midnight(2026, 5, 20) << QStringList{"title", "next"} << QDate(2027, 5, 1)
            << View::months << QStringLiteral("2027 Pick a month")
            << QList<QDateTime>{midnight(2027, 5, 1)};
        QTest::newRow("title twice opens the years page 2016 – 2027")
            << midnight(2026, 5, 20) << QStringList{"title", "title"} << QDate(2026, 5, 1)
            << View::years << QStringLiteral("2016 – 2027 Pick a year") << QList<QDateTime>{};
        QTest::newRow("years page turns without report")
            << midnight(2026, 5, 20) << QStringList{"title", "title", "next"} << QDate(2026, 5, 1)
            << View::years << QStringLiteral("2028 – 2039 Pick a year") << QList<QDateTime>{};
        QTest::newRow("tapping 2031 shows its months without a report")
            << midnight(2026, 5, 20) << QStringList{"title", "title", "next", "pick:3"}
            << QDate(2031, 5, 1) << View::months << QStringLiteral("2031 Pick a month")
            << QList<QDateTime>{};
        QTest::newRow("then Mar shows March 2031 and reports it")
            << midnight(2026, 5, 20) << QStringList{"title", "title", "next", "pick:3", "pick:2"}
            << QDate(2031, 3, 1) << View::days << QStringLiteral("March 2031")
            << QList<QDateTime>{midnight(2031, 3, 1)};
        QTest::newRow("years view cycles back to days")
            << midnight(2026, 5, 20) << QStringList{"title", "title", "title"} << QDate(2026, 5, 1)
            << View::days << QStringLiteral("May 2026") << QList<QDateTime>{};
        QTest::newRow("today from the years view")
            << midnight(2029, 7, 4) << QStringList{"title", "title", "today"} << QDate(2026, 3, 1)
            << View::days << QStringLiteral("March 2026") << QList<QDateTime>{midnight(2026, 3, 1)};
    }

    void navigation()
    {
        QFETCH(QDateTime, selected);
        QFETCH(QStringList, actions);
        QFETCH(QDate, month);
        QFETCH(View, view);
        QFETCH(QString, header);
        QFETCH(QList<QDateTime>, reports);
        const Stage stage(selected);
        stage.run(actions);
        QCOMPARE(stage.calendar->currentMonth(), month);
        QCOMPARE(stage.calendar->view(), view);
        QCOMPARE(stage.calendar->headerPrimary() + ' ' + stage.calendar->headerSecondary(), header);
        QCOMPARE(stage.reported(*stage.months), reports);
    }

    void picksReportDays_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QList<QDateTime>>("dates");
        QTest::newRow("a day at midnight")
            << QStringList{"day:21"} << QList<QDateTime>{midnight(2026, 5, 21)};
        QTest::newRow("today with its time of day")
            << QStringList{"today"} << QList<QDateTime>{kNow};
    }

    void picksReportDays()
    {
        QFETCH(QStringList, actions);
        QFETCH(QList<QDateTime>, dates);
        const Stage stage(QDateTime(QDate(2026, 5, 20), QTime(8, 15)));
        stage.run(actions);
        QCOMPARE(stage.reported(*stage.dates), dates);
        QCOMPARE(stage.calendar->selectedDate(), dates.last());
    }

    void eventMarkers_data()
    {
        QTest::addColumn<QDate>("eventDate");
        QTest::addColumn<int>("type");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("count");
        QTest::newRow("religious event of an earlier year recurs")
            << QDate(2020, 3, 7) << int(EventType::Religious) << QDate(2026, 3, 7) << 1;
        QTest::newRow("patriotic event recurs in the next month too")
            << QDate(2019, 4, 2) << int(EventType::Patriotic) << QDate(2026, 4, 2) << 1;
        QTest::newRow("deadline of an earlier year does not recur")
            << QDate(2020, 3, 8) << int(EventType::Deadline) << QDate(2026, 3, 8) << 0;
        QTest::newRow("deadline on its exact date")
            << QDate(2026, 3, 8) << int(EventType::Deadline) << QDate(2026, 3, 8) << 1;
        QTest::newRow("outside the three months around the shown one")
            << QDate(2026, 6, 8) << int(EventType::Deadline) << QDate(2026, 6, 8) << 0;
    }

    void eventMarkers()
    {
        QFETCH(QDate, eventDate);
        QFETCH(int, type);
        QFETCH(QDate, day);
        QFETCH(int, count);
        const Stage stage(midnight(2026, 3, 1),
                          {makeEvent("e", QDateTime(eventDate, QTime(10, 0)), EventType(type))});
        QCOMPARE(stage.calendar->eventsForDate(day).size(), count);
    }

    void fiveEventsShowThreeDotsAndPlusTwo()
    {
        QList<TrackedEvent> events;
        for (int i = 0; i < 5; ++i) {
            events.append(makeEvent(QString::number(i), QDateTime(QDate(2026, 3, 12), QTime(i, 0)),
                                    EventType::Meeting));
        }
        const Stage stage(midnight(2026, 3, 1), events);
        const QList<TrackedEvent> day = stage.calendar->eventsForDate(QDate(2026, 3, 12));
        QCOMPARE(day.size(), 5);
        QCOMPARE(ElegantCalendarWidget::markersFor(day.size()),
                 std::make_pair(3, QStringLiteral("+2")));
        QCOMPARE(ElegantCalendarWidget::markersFor(4), std::make_pair(3, QStringLiteral("+1")));
        QCOMPARE(ElegantCalendarWidget::markersFor(3), std::make_pair(3, QString()));
        QCOMPARE(stage.calendar->dayCell(12)->accessibleName(),
                 QStringLiteral("Thursday, 12 March 2026, 5 events"));
        QCOMPARE(ElegantCalendarWidget::dayKey(QDate(2026, 3, 7)), QStringLiteral("2026-03-07"));
    }

    void range()
    {
        Stage stage(midnight(2026, 3, 15));
        stage.calendar->setFirstDate(QDate(2026, 3, 10));
        stage.calendar->setLastDate(QDate(2026, 4, 20));
        stage.run({"day:9"});
        QCOMPARE(stage.dates->size(), 0);
        QCOMPARE(stage.calendar->dayCell(9)->focusPolicy(), Qt::NoFocus);
        stage.run({"day:10"});
        QCOMPARE(stage.reported(*stage.dates), QList<QDateTime>{midnight(2026, 3, 10)});

        stage.run({"title", "pick:1"}); // February is before the range
        QCOMPARE(stage.calendar->view(), View::months);
        QCOMPARE(stage.calendar->currentMonth(), QDate(2026, 3, 1));
        stage.run({"title"});
        QVERIFY(stage.calendar->isYearOutOfRange(2025));
        QVERIFY(!stage.calendar->isYearOutOfRange(2026));
        stage.run({"title", "prev"}); // navigation is never limited
        QCOMPARE(stage.calendar->currentMonth(), QDate(2026, 2, 1));
    }

    void callerMovesSelectionWithoutReport()
    {
        Stage stage(midnight(2026, 3, 15),
                    {makeEvent("e", midnight(2026, 9, 3), EventType::Event)});
        stage.calendar->setSelectedDate(midnight(2026, 9, 1));
        QCOMPARE(stage.calendar->currentMonth(), QDate(2026, 9, 1));
        QCOMPARE(stage.dates->size() + stage.months->size(), 0);
        QCOMPARE(stage.calendar->eventsForDate(QDate(2026, 9, 3)).size(), 1);
    }

    void arrowKeysMoveThroughDays()
    {
        const Stage stage(midnight(2026, 3, 15));
        QVERIFY(QTest::qWaitForWindowActive(stage.calendar.get()));
        QWidget* first = stage.calendar->dayCell(10);
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(stage.calendar->focusWidget(), stage.calendar->dayCell(17));
        QTest::keyClick(stage.calendar->dayCell(17), Qt::Key_Left);
        QCOMPARE(stage.calendar->focusWidget(), stage.calendar->dayCell(16));
        QTest::keyClick(stage.calendar->dayCell(16), Qt::Key_Space);
        QCOMPARE(stage.reported(*stage.dates), QList<QDateTime>{midnight(2026, 3, 16)});
    }
};

KELD_TEST(TestElegantCalendarWidget);
#include "tst_elegant_calendar_widget.moc"
