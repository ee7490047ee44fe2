#include "support/test_registry.h"

#include "support/await_task.h"
#include "support/test_clock.h"
#include "support/test_metatypes.h"
#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/elegant_calendar_widget.h"
#include "theme/ui/elegant_date_picker_panel.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/elegant_picker_list.h"
#include "theme/ui/elegant_picker_surface.h"
#include "tst_sheets_support.h"
#include "utils/modal_presence.h"

#include <QTest>

using SheetTest::Window;

namespace {
enum class Close { chooseSecond, chooseEmpty, barrier, escape };
enum class DateClose { done, doneAfterToday, doneOnFadedDay, cancel, clear, barrier, escape };

QList<ElegantPickerItem<QString>> zones()
{
    return {{QStringLiteral("Europe/Berlin"), QStringLiteral("Berlin")},
            {QStringLiteral("America/New_York"), QStringLiteral("New York")},
            {QString(), QStringLiteral("Not set")},
            {QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo")}};
}

// 15 March 2026, 14:30 local.
const QDateTime kNow(QDate(2026, 3, 15), QTime(14, 30));
} // namespace

Q_DECLARE_METATYPE(Close)
Q_DECLARE_METATYPE(DateClose)

class TestPickers final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listPicker_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<Close>("close");
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("no match: every row tappable, choose the second")
            << QStringLiteral("Europe/Paris") << Close::chooseSecond << -1
            << std::optional<QString>(QStringLiteral("America/New_York"));
        QTest::newRow("an empty value is a choice, not a dismissal")
            << QStringLiteral("Asia/Tokyo") << Close::chooseEmpty << 3
            << std::optional<QString>(QString());
        QTest::newRow("tap outside: no record")
            << QStringLiteral("Europe/Berlin") << Close::barrier << 0 << std::optional<QString>();
        QTest::newRow("escape: no record")
            << QStringLiteral("Europe/Berlin") << Close::escape << 0 << std::optional<QString>();
    }

    void listPicker()
    {
        QFETCH(QString, selected);
        QFETCH(Close, close);
        QFETCH(int, selectedRow);
        QFETCH(std::optional<QString>, expected);
        Window w;
        QVERIFY(w.waitActive());
        const int before = ModalPresence::instance().count();
        auto task =
            showElegantPicker<QString>(w.host, selected, zones(), QStringLiteral("Time zone"));
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        auto* surface = w.top<ElegantPickerSurface>();
        QVERIFY(surface);
        auto* list = qobject_cast<ElegantPickerList*>(surface->content());
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 4);
        for (int i = 0; i < list->rowCount(); ++i) {
            QCOMPARE(list->isRowSelected(i), i == selectedRow);
            QCOMPARE(list->row(i)->focusPolicy() == Qt::NoFocus, i == selectedRow);
        }
        // Width between 320 and 420 in a wide window.
        QCOMPARE(surface->cardRect().width(), 420);

        if (selectedRow >= 0) {
            // The selected row takes no taps.
            QTest::mouseClick(list->row(selectedRow), Qt::LeftButton);
            QVERIFY(w.top<ElegantPickerSurface>());
        }
        switch (close) {
        case Close::chooseSecond:
            QTest::mouseClick(list->row(1), Qt::LeftButton);
            break;
        case Close::chooseEmpty:
            QTest::mouseClick(list->row(2), Qt::LeftButton);
            break;
        case Close::barrier:
            QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(4, 4));
            break;
        case Close::escape:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        }
        const auto result = TestAwait::awaitTask(std::move(task));
        QCOMPARE(result.has_value(), expected.has_value());
        if (result) {
            QCOMPARE(result->value, *expected);
        }
        QCOMPARE(ModalPresence::instance().count(), before);
    }

    void listPickerKeyboard()
    {
        Window w;
        QVERIFY(w.waitActive());
        auto task = showElegantPicker<int>(
            w.host, 1,
            {{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}, {3, QStringLiteral("Three")}},
            QStringLiteral("Count"));
        auto* list = qobject_cast<ElegantPickerList*>(w.top<ElegantPickerSurface>()->content());
        // The first row is selected: the focus starts on the second.
        QCOMPARE(QApplication::focusWidget(), list->row(1));
        QTest::keyClick(list->row(1), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), list->row(2));
        QTest::keyClick(list->row(2), Qt::Key_Return);
        const auto result = TestAwait::awaitTask(std::move(task));
        QVERIFY(result);
        QCOMPARE(result->value, 3);
    }

    void longListScrollsWithinTheHeightLimit()
    {
        Window w;
        QVERIFY(w.waitActive());
        QList<ElegantPickerItem<int>> items;
        for (int i = 0; i < 40; ++i) {
            items.append({i, QStringLiteral("Zone %1").arg(i)});
        }
        auto task = showElegantPicker<int>(w.host, -1, items, QStringLiteral("Time zone"));
        auto* surface = w.top<ElegantPickerSurface>();
        QCOMPARE(surface->cardRect().height(), 480);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!TestAwait::awaitTask(std::move(task)));
    }

    void datePicker_data()
    {
        QTest::addColumn<QDateTime>("initial");
        QTest::addColumn<bool>("withClear");
        QTest::addColumn<DateClose>("close");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        QTest::addColumn<bool>("cleared");
        const QDateTime initial(QDate(2026, 3, 20), QTime(18, 45));
        QTest::newRow("done gives the highlighted day at midnight")
            << initial << false << DateClose::done
            << std::optional<QDateTime>(QDateTime(QDate(2026, 3, 20), QTime(0, 0))) << false;
        QTest::newRow("done after today gives today at midnight, not now")
            << initial << true << DateClose::doneAfterToday
            << std::optional<QDateTime>(QDateTime(QDate(2026, 3, 15), QTime(0, 0))) << false;
        QTest::newRow("an initial day outside the range still comes back")
            << QDateTime(QDate(2032, 6, 2), QTime(9, 0)) << false << DateClose::doneOnFadedDay
            << std::optional<QDateTime>(QDateTime(QDate(2032, 6, 2), QTime(0, 0))) << false;
        QTest::newRow("cancel gives none")
            << initial << true << DateClose::cancel << std::optional<QDateTime>() << false;
        QTest::newRow("clear runs the callback and gives none")
            << initial << true << DateClose::clear << std::optional<QDateTime>() << true;
        QTest::newRow("tap outside gives none")
            << initial << true << DateClose::barrier << std::optional<QDateTime>() << false;
        QTest::newRow("escape gives none")
            << initial << false << DateClose::escape << std::optional<QDateTime>() << false;
    }

    void datePicker()
    {
        QFETCH(QDateTime, initial);
        QFETCH(bool, withClear);
        QFETCH(DateClose, close);
        QFETCH(std::optional<QDateTime>, expected);
        QFETCH(bool, cleared);
        TestClock clock(kNow.toMSecsSinceEpoch() * 1000);
        Window w;
        QVERIFY(w.waitActive());
        const int before = ModalPresence::instance().count();
        bool clearRan = false;
        std::function<void()> onClear;
        if (withClear) {
            onClear = [&clearRan] { clearRan = true; };
        }
        auto task =
            showElegantDatePicker(w.host, kNow.addDays(-365), kNow.addDays(1825), initial, onClear);
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        auto* surface = w.top<ElegantPickerSurface>();
        QVERIFY(surface);
        auto* panel = qobject_cast<ElegantDatePickerPanel*>(surface->content());
        QVERIFY(panel);
        QCOMPARE(panel->clearButton() != nullptr, withClear);
        QCOMPARE(panel->calendar()->currentMonth(),
                 QDate(initial.date().year(), initial.date().month(), 1));
        QCOMPARE(surface->cardRect().width(), 380);

        switch (close) {
        case DateClose::done:
            QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
            break;
        case DateClose::doneAfterToday:
            QTest::mouseClick(panel->calendar()->todayButton(), Qt::LeftButton);
            QCOMPARE(panel->highlighted(), kNow);
            QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
            break;
        case DateClose::doneOnFadedDay:
            // 2 June 2032 is past the last day: its cell takes no taps, yet Done returns it.
            QCOMPARE(panel->calendar()->dayCell(2)->focusPolicy(), Qt::NoFocus);
            QTest::mouseClick(panel->calendar()->dayCell(3), Qt::LeftButton);
            QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
            break;
        case DateClose::cancel:
            QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
            break;
        case DateClose::clear:
            QTest::mouseClick(panel->clearButton(), Qt::LeftButton);
            break;
        case DateClose::barrier:
            QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(4, 4));
            break;
        case DateClose::escape:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        }
        QCOMPARE(TestAwait::awaitTask(std::move(task)), expected);
        QCOMPARE(clearRan, cleared);
        QCOMPARE(ModalPresence::instance().count(), before);
    }

    void datePickerKeyboard_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QDate>("expected");
        using K = Qt::Key;
        const QDate initial(2026, 3, 20);
        QTest::newRow("Enter picks the day the focus starts on")
            << initial << QList<int>{} << QDate(2026, 3, 20);
        QTest::newRow("Return picks too")
            << initial << QList<int>{K::Key_Right} << QDate(2026, 3, 21);
        QTest::newRow("right and left move a day")
            << initial << QList<int>{K::Key_Right, K::Key_Right, K::Key_Left} << QDate(2026, 3, 21);
        QTest::newRow("down moves a week, into the next month")
            << initial << QList<int>{K::Key_Down, K::Key_Down} << QDate(2026, 4, 3);
        QTest::newRow("up moves a week, into the month before")
            << initial << QList<int>{K::Key_Up, K::Key_Up, K::Key_Up} << QDate(2026, 2, 27);
        QTest::newRow("left from the first is the last of the month before")
            << QDate(2026, 3, 1) << QList<int>{K::Key_Left} << QDate(2026, 2, 28);
        QTest::newRow("page down keeps the day")
            << initial << QList<int>{K::Key_PageDown} << QDate(2026, 4, 20);
        QTest::newRow("page up keeps the day")
            << initial << QList<int>{K::Key_PageUp, K::Key_PageUp} << QDate(2026, 1, 20);
        QTest::newRow("page down from 31 January ends on the last of February")
            << QDate(2026, 1, 31) << QList<int>{K::Key_PageDown} << QDate(2026, 2, 28);
        QTest::newRow("the first day of the range stops the arrows")
            << QDate(2025, 3, 15) << QList<int>{K::Key_Left, K::Key_Up, K::Key_PageUp}
            << QDate(2025, 3, 15);
    }

    void datePickerKeyboard()
    {
        QFETCH(QDate, initial);
        QFETCH(QList<int>, keys);
        QFETCH(QDate, expected);
        TestClock clock(kNow.toMSecsSinceEpoch() * 1000);
        Window w;
        QVERIFY(w.waitActive());
        auto task = showElegantDatePicker(w.host, kNow.addDays(-365), kNow.addDays(1825),
                                          QDateTime(initial, QTime(18, 45)), {});
        auto* panel =
            qobject_cast<ElegantDatePickerPanel*>(w.top<ElegantPickerSurface>()->content());
        QVERIFY(panel);
        ElegantCalendarWidget* calendar = panel->calendar();
        // The keyboard starts on the day grid, on the highlighted day, with its ring.
        QTRY_COMPARE(QApplication::focusWidget(), calendar->dayCell(initial.day()));
        QVERIFY(static_cast<ElegantPressable*>(QApplication::focusWidget())->showsFocusRing());
        for (int key : keys) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        }
        QCOMPARE(calendar->currentMonth(), QDate(expected.year(), expected.month(), 1));
        QCOMPARE(QApplication::focusWidget(), calendar->dayCell(expected.day()));
        QTest::keyClick(QApplication::focusWidget(),
                        QTest::currentDataTag() == QByteArrayLiteral("Return picks too")
                            ? Qt::Key_Return
                            : Qt::Key_Enter);
        QCOMPARE(TestAwait::awaitTask(std::move(task)),
                 std::optional<QDateTime>(QDateTime(expected, QTime(0, 0))));
    }

    void tappedDayIsReturned()
    {
        TestClock clock(kNow.toMSecsSinceEpoch() * 1000);
        Window w;
        QVERIFY(w.waitActive());
        auto task = showElegantDatePicker(w.host, kNow.addDays(-365), kNow.addDays(1825), kNow);
        auto* panel =
            qobject_cast<ElegantDatePickerPanel*>(w.top<ElegantPickerSurface>()->content());
        QTest::mouseClick(panel->calendar()->dayCell(27), Qt::LeftButton);
        QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
        QCOMPARE(TestAwait::awaitTask(std::move(task)),
                 std::optional<QDateTime>(QDateTime(QDate(2026, 3, 27), QTime(0, 0))));
    }
};

KELD_TEST(TestPickers);
#include "tst_pickers.moc"
