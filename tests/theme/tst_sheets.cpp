#include "support/test_registry.h"

#include "animation_clock.h"
#include "support/await_task.h"
#include "theme/ui/elegant/elegant_draggable_sheet.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_sheet_frame.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"
#include "tst_sheets_support.h"
#include "utils/modal_presence.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using SheetTest::Window;

namespace {

enum class Kind { standard, full, draggable, raw };
enum class Way { value, popWithout, escape, barrier, dragAway, windowClosed, hostDestroyed };

QWidget* body(int height = 120)
{
    auto* label = new QLabel(QStringLiteral("Sheet body"));
    label->setObjectName(QStringLiteral("body"));
    label->setFixedHeight(height);
    return label;
}

QCoro::Task<std::optional<int>> open(Kind kind, QWidget* context)
{
    switch (kind) {
    case Kind::standard:
        return showElegantSheet<int>(context, body(), {QStringLiteral("Assign to"), false});
    case Kind::full:
        return showElegantFullSheet<int>(context, body());
    case Kind::draggable:
        return showElegantDraggableSheet<int>(
            context, [](QWidget*, ElegantSheetScrollLink*) { return body(); });
    case Kind::raw:
        break;
    }
    return showElegantRawSheet<int>(context, [](QWidget*) { return body(); });
}

// Drags the draggable sheet from its handle by `dy` (positive down), `steps` moves `stepMs`
// apart, released `restMs` after the last move.
void drag(ElegantDraggableSheet* sheet, double dy, int steps, int stepMs, int restMs)
{
    static quint64 clock = 1'000'000;
    const QPointF local(sheet->width() / 2.0, 14);
    const QPointF global = sheet->mapToGlobal(local);
    const auto send = [&](QEvent::Type type, double offset, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, global + QPointF(0, offset), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        event.setTimestamp(clock);
        QApplication::sendEvent(sheet, &event);
    };
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i) {
        clock += stepMs;
        send(QEvent::MouseMove, dy * i / steps, Qt::LeftButton);
    }
    clock += restMs;
    send(QEvent::MouseButtonRelease, dy, Qt::NoButton);
    clock += 1000;
}

ElegantDraggableSheet* draggableOf(const Window& w)
{
    auto* surface = w.top<ElegantSheetSurface>();
    return surface ? qobject_cast<ElegantDraggableSheet*>(surface->sheet()) : nullptr;
}

} // namespace

class TestSheets final : public QObject {
    Q_OBJECT

    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }

    void standardSheetWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("expectedWidth");
        QTest::newRow("wide window: 560, centred") << 1200 << 560;
        QTest::newRow("narrow window: full width") << 400 << 400;
    }

    void standardSheetWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, expectedWidth);
        Window w({windowWidth, 700});
        auto task = showElegantSheet(w.host, body());
        auto* surface = w.top<ElegantSheetSurface>();
        QVERIFY(surface);
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 2000);
        const QRect frame = surface->sheet()->geometry();
        QCOMPARE(frame.width(), expectedWidth);
        QCOMPARE(frame.x(), (windowWidth - expectedWidth) / 2);
        QCOMPARE(frame.bottom(), surface->height() - 1);
        QVERIFY(surface->hasBlurredPage());
        ElegantRoute::of(surface->sheet())->pop();
        QCOMPARE(TestAwait::awaitTask(std::move(task)), std::nullopt);
    }

    void titleShowsLabelAndDivider_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("with title") << QStringLiteral("Add tag");
        QTest::newRow("without title") << QString();
    }

    void titleShowsLabelAndDivider()
    {
        QFETCH(QString, title);
        Window w;
        auto task = showElegantSheet(w.host, body(), {title, false});
        auto* frame = qobject_cast<ElegantSheetFrame*>(w.top<ElegantSheetSurface>()->sheet());
        QVERIFY(frame);
        const bool titled = !title.isEmpty();
        QCOMPARE(frame->findChild<QWidget*>(QStringLiteral("sheetTitle")) != nullptr, titled);
        QCOMPARE(frame->findChild<QWidget*>(QStringLiteral("sheetDivider")) != nullptr, titled);
        QCOMPARE(frame->handleRect(), QRectF((frame->width() - 36) / 2.0, 12, 36, 4));
        // Handle block (16), title row (12 + line + 12) and divider (1), then the padded body.
        auto* label = frame->findChild<QWidget*>(QStringLiteral("body"));
        QTRY_VERIFY_WITH_TIMEOUT(w.top<ElegantSheetSurface>()->isSettled(), 2000);
        const int bodyTop = label->mapTo(frame, QPoint(0, 0)).y();
        if (titled) {
            auto* titleLabel = frame->findChild<QWidget*>(QStringLiteral("sheetTitle"));
            QCOMPARE(titleLabel->mapTo(frame, QPoint(0, 0)), QPoint(16, 16 + 12));
            QCOMPARE(bodyTop, 16 + 12 + titleLabel->height() + 12 + 1 + 16);
        } else {
            QCOMPARE(bodyTop, 16 + 16);
        }
        ElegantRoute::of(label)->pop();
        TestAwait::awaitTask(std::move(task));
    }

    void tallBodyScrollsOnlyWhenScrollable_data()
    {
        QTest::addColumn<bool>("scrollable");
        QTest::newRow("scrollable") << true;
        QTest::newRow("not scrollable: cut") << false;
    }

    void tallBodyScrollsOnlyWhenScrollable()
    {
        QFETCH(bool, scrollable);
        Window w({800, 500});
        auto task = showElegantSheet(w.host, body(1500), {QString(), scrollable});
        auto* surface = w.top<ElegantSheetSurface>();
        auto* frame = qobject_cast<ElegantSheetFrame*>(surface->sheet());
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 2000);
        // Either way the sheet is at most the window's height.
        QCOMPARE(frame->height(), 500);
        QCOMPARE(frame->scrollArea() != nullptr, scrollable);
        if (scrollable) {
            QVERIFY(frame->scrollArea()->verticalScrollBar()->maximum() > 0);
        }
        ElegantRoute::of(frame)->pop();
        TestAwait::awaitTask(std::move(task));
    }

    // Content that grows once the sheet is up (an edit field shown) gets the room it asks for,
    // up to the window's height; shrinking gives it back.
    void sheetFollowsItsContentsHeight_data()
    {
        QTest::addColumn<bool>("scrollable");
        QTest::newRow("scrollable") << true;
        QTest::newRow("plain") << false;
    }

    void sheetFollowsItsContentsHeight()
    {
        QFETCH(bool, scrollable);
        Window w({800, 600});
        auto task = showElegantSheet(w.host, body(100), {QStringLiteral("Keep this?"), scrollable});
        auto* surface = w.top<ElegantSheetSurface>();
        auto* frame = qobject_cast<ElegantSheetFrame*>(surface->sheet());
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 2000);
        const int first = frame->height();
        auto* label = frame->findChild<QWidget*>(QStringLiteral("body"));
        label->setFixedHeight(300);
        QTRY_COMPARE_WITH_TIMEOUT(frame->height(), first + 200, 2000);
        QCOMPARE(frame->geometry().bottom(), surface->height() - 1);
        label->setFixedHeight(2000);
        QTRY_COMPARE_WITH_TIMEOUT(frame->height(), 600, 2000);
        label->setFixedHeight(100);
        QTRY_COMPARE_WITH_TIMEOUT(frame->height(), first, 2000);
        ElegantRoute::of(frame)->pop();
        TestAwait::awaitTask(std::move(task));
    }

    void fullSheetLeavesTopStrip()
    {
        Window w({1000, 700});
        auto task = showElegantFullSheet(w.host, body());
        auto* surface = w.top<ElegantSheetSurface>();
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 2000);
        QCOMPARE(surface->sheet()->geometry(), QRect(0, 24, 1000, 700 - 24));
        ElegantRoute::of(surface->sheet())->pop();
        TestAwait::awaitTask(std::move(task));
    }

    void snapPoints_data()
    {
        QTest::addColumn<double>("initial");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("min");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("defaults") << 0.55 << 0.93 << 0.35 << QList<double>{0.35, 0.55, 0.93};
        QTest::newRow("initial at the minimum: no middle point")
            << 0.35 << 0.93 << 0.35 << QList<double>{0.35, 0.93};
        QTest::newRow("initial at the maximum: no middle point")
            << 0.8 << 0.8 << 0.35 << QList<double>{0.35, 0.8};
        QTest::newRow("a lower minimum of its own")
            << 0.6 << 0.85 << 0.3 << QList<double>{0.3, 0.6, 0.85};
    }

    void snapPoints()
    {
        QFETCH(double, initial);
        QFETCH(double, max);
        QFETCH(double, min);
        QFETCH(QList<double>, expected);
        QCOMPARE(ElegantDraggableSheet::snapSizesFor(initial, max, min), expected);
    }

    void snapAndFling_data()
    {
        QTest::addColumn<QList<double>>("snaps");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("target");
        QTest::addColumn<bool>("close");
        const QList<double> standard{0.35, 0.55, 0.93};
        QTest::newRow("slow at 0.7: nearer 0.55") << standard << 0.7 << 0.0 << 0.55 << false;
        QTest::newRow("slow at 0.75: nearer 0.93") << standard << 0.75 << 100.0 << 0.93 << false;
        QTest::newRow("slow at 0.4: nearest minimum closes")
            << standard << 0.4 << -200.0 << 0.35 << true;
        QTest::newRow("speed 350 is still slow") << standard << 0.9 << 350.0 << 0.93 << false;
        QTest::newRow("tie takes the smaller point")
            << QList<double>{0.35, 0.5, 1.0} << 0.75 << 0.0 << 0.5 << false;
        QTest::newRow("fling down from 0.93 to 0.55") << standard << 0.93 << 351.0 << 0.55 << false;
        QTest::newRow("fling down from 0.55 closes") << standard << 0.55 << 2000.0 << 0.35 << true;
        QTest::newRow("fling up from 0.55 to 0.93") << standard << 0.55 << -351.0 << 0.93 << false;
        QTest::newRow("fling up between points to the next")
            << standard << 0.4 << -900.0 << 0.55 << false;
        QTest::newRow("fling up at the top stays at max")
            << standard << 0.93 << -900.0 << 0.93 << false;
        const QList<double> lower{0.3, 0.6, 0.85};
        QTest::newRow("lower minimum: slow at 0.33 closes at it")
            << lower << 0.33 << 0.0 << 0.3 << true;
        QTest::newRow("lower minimum: fling down from 0.6 closes")
            << lower << 0.6 << 2000.0 << 0.3 << true;
        QTest::newRow("lower minimum: slow at 0.5 keeps 0.6")
            << lower << 0.5 << 0.0 << 0.6 << false;
    }

    void snapAndFling()
    {
        QFETCH(QList<double>, snaps);
        QFETCH(double, size);
        QFETCH(double, velocity);
        QFETCH(double, target);
        QFETCH(bool, close);
        const auto decided = ElegantDraggableSheet::snapTarget(snaps, size, velocity, snaps.last());
        QCOMPARE(decided, (ElegantDraggableSheet::SnapTarget{target, close}));
    }

    void dragsOfTheHandleSettle_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<double>("settled"); // 0: the sheet closed
        QTest::newRow("slow drag up to 0.7 settles at 0.55") << 0.55 << 0.7 << 60 << 0.55;
        QTest::newRow("slow drag up to 0.75 settles at 0.93") << 0.55 << 0.75 << 60 << 0.93;
        QTest::newRow("slow drag down to 0.4 closes") << 0.55 << 0.4 << 60 << 0.0;
        QTest::newRow("fling down from 0.93 goes to 0.55") << 0.93 << 0.85 << 5 << 0.55;
        QTest::newRow("fling down from 0.55 closes") << 0.55 << 0.5 << 5 << 0.0;
        QTest::newRow("fling up from 0.55 goes to 0.93") << 0.55 << 0.6 << 5 << 0.93;
    }

    void dragsOfTheHandleSettle()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(int, stepMs);
        QFETCH(double, settled);
        Window w({900, 1000});
        const int before = ModalPresence::instance().count();
        auto task = open(Kind::draggable, w.host);
        auto* surface = w.top<ElegantSheetSurface>();
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 2000);
        auto* sheet = draggableOf(w);
        QVERIFY(sheet->isAttached());
        sheet->setSize(start);
        const double available = sheet->availableHeight();
        QCOMPARE(available, 1000.0);
        // Slow drags rest before the release; flings release on their last move.
        drag(sheet, (start - end) * available, 4, stepMs, stepMs > 20 ? 100 : 0);
        if (settled == 0) {
            QCOMPARE(TestAwait::awaitTask(std::move(task)), std::nullopt);
            QCOMPARE(ModalPresence::instance().count(), before);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->isAnimating(), 2000);
        QVERIFY(qAbs(sheet->size() - settled) < 1e-9);
        QCOMPARE(sheet->height(), qRound(settled * available));
        ElegantRoute::of(sheet)->pop();
        TestAwait::awaitTask(std::move(task));
    }

    void refusedCloseLeavesTheSheetOpen()
    {
        Window w({900, 1000});
        auto task = open(Kind::draggable, w.host);
        auto* sheet = draggableOf(w);
        QTRY_VERIFY_WITH_TIMEOUT(w.top<ElegantSheetSurface>()->isSettled(), 2000);
        bool allow = false;
        ElegantRoute* route = ElegantRoute::of(sheet);
        route->setCanPop([&allow] { return allow; });
        drag(sheet, 300, 4, 60, 100);
        QVERIFY(!route->isFinished());
        QVERIFY(!sheet->isClosing());
        allow = true;
        sheet->setSize(0.5);
        drag(sheet, 300, 4, 60, 100);
        QCOMPARE(TestAwait::awaitTask(std::move(task)), std::nullopt);
    }

    void modalCountComesBack_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Way>("way");
        const QList<std::pair<const char*, Kind>> kinds{{"standard", Kind::standard},
                                                        {"full", Kind::full},
                                                        {"draggable", Kind::draggable},
                                                        {"raw", Kind::raw}};
        const QList<std::pair<const char*, Way>> ways{{"value", Way::value},
                                                      {"pop without value", Way::popWithout},
                                                      {"escape", Way::escape},
                                                      {"barrier tap", Way::barrier},
                                                      {"window closed", Way::windowClosed},
                                                      {"host destroyed", Way::hostDestroyed}};
        for (const auto& [kindName, kind] : kinds) {
            for (const auto& [wayName, way] : ways) {
                if (way == Way::barrier && kind == Kind::full) {
                    continue; // the full sheet leaves a 24 px strip: covered below
                }
                QTest::addRow("%s, %s", kindName, wayName) << kind << way;
            }
        }
        QTest::newRow("full, barrier tap on the top strip") << Kind::full << Way::barrier;
        QTest::newRow("draggable, dragged away") << Kind::draggable << Way::dragAway;
        QTest::newRow("standard, dragged away") << Kind::standard << Way::dragAway;
    }

    void modalCountComesBack()
    {
        QFETCH(Kind, kind);
        QFETCH(Way, way);
        auto w = std::make_unique<Window>(QSize(900, 800));
        QVERIFY(w->waitActive());
        const int before = ModalPresence::instance().count();
        auto task = open(kind, w->host);
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        auto* surface = w->top<ElegantSheetSurface>();
        QVERIFY(surface);
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 2000);
        QCOMPARE(surface->hasBlurredPage(), kind != Kind::raw);
        QWidget* sheet = surface->sheet();
        switch (way) {
        case Way::value:
            ElegantRoute::of(sheet)->pop(7);
            break;
        case Way::popWithout:
            ElegantRoute::of(sheet)->pop();
            break;
        case Way::escape:
            QVERIFY(surface->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == surface->parentWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case Way::barrier:
            QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(5, 5));
            break;
        case Way::dragAway:
            if (auto* draggable = qobject_cast<ElegantDraggableSheet*>(sheet)) {
                drag(draggable, 400, 4, 60, 100);
            } else {
                // The toolkit's drag-down-to-close: past half the sheet's height.
                const QPoint from = sheet->geometry().topLeft() + QPoint(sheet->width() / 2, 8);
                QTest::mousePress(surface, Qt::LeftButton, {}, from);
                QTest::mouseMove(surface, from + QPoint(0, sheet->height()));
                QTest::mouseRelease(surface, Qt::LeftButton, {}, from + QPoint(0, sheet->height()));
            }
            break;
        case Way::windowClosed:
            w->window->close();
            break;
        case Way::hostDestroyed:
            w.reset();
            break;
        }
        const auto value = TestAwait::awaitTask(std::move(task));
        QCOMPARE(value, way == Way::value ? std::optional<int>(7) : std::nullopt);
        QCOMPARE(ModalPresence::instance().count(), before);
        if (w && way != Way::windowClosed) {
            QTRY_COMPARE_WITH_TIMEOUT(w->sheetEntries(), 0, 1000);
            QCOMPARE(QApplication::focusWidget(), w->field.data());
        }
    }

    void stackedSheetsCountEach()
    {
        Window w;
        QVERIFY(w.waitActive());
        const int before = ModalPresence::instance().count();
        auto first = open(Kind::standard, w.host);
        auto second = open(Kind::draggable, w.host);
        QCOMPARE(ModalPresence::instance().count(), before + 2);
        // Escape closes the top one only.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(TestAwait::awaitTask(std::move(second)), std::nullopt);
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        QCOMPARE(w.sheetEntries(), 1);
        ElegantRoute::of(w.top<ElegantSheetSurface>()->sheet())->pop(3);
        QCOMPARE(TestAwait::awaitTask(std::move(first)), std::optional<int>(3));
        QCOMPARE(ModalPresence::instance().count(), before);
    }

    void valueOfAnotherTypeResolvesToNothing()
    {
        Window w;
        auto task = showElegantSheet<int>(w.host, body());
        ElegantRoute::of(w.top<ElegantSheetSurface>()->sheet())->pop(QStringLiteral("seven"));
        QCOMPARE(TestAwait::awaitTask(std::move(task)), std::nullopt);
    }
};

KELD_TEST(TestSheets);
#include "tst_sheets.moc"
