#include "support/test_registry.h"

#include "support/await_task.h"
#include "theme/app_fonts.h"
#include "theme/ui/custom_popup_menu.h"
#include "theme/ui/custom_popup_overlay.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
ElegantPopupItem row(const QString& label, bool enabled = true, bool selected = false)
{
    ElegantPopupItem row;
    row.value = label.toLower();
    row.label = label;
    row.enabled = enabled;
    row.selected = selected;
    return row;
}

// A window whose overlay host holds a page with one anchor button at `anchorAt`.
struct MenuStage {
    QWidget window;
    OverlayHost* host = nullptr;
    QWidget* page = nullptr;
    QPushButton* anchor = nullptr;

    explicit MenuStage(QRect anchorAt = QRect(100, 100, 80, 30), QSize size = QSize(800, 600))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        host = new OverlayHost;
        layout->addWidget(host);
        page = new QWidget;
        anchor = new QPushButton(QStringLiteral("Open"), page);
        anchor->setGeometry(anchorAt);
        host->setPage(page);
        window.resize(size);
        window.show();
    }

    [[nodiscard]] ElegantPopupMenu* menu() const
    {
        OverlayHost::Entry* entry = host->topEntry(OverlayHost::Layer::popup);
        return entry ? qobject_cast<ElegantPopupMenu*>(entry->content()) : nullptr;
    }
    [[nodiscard]] QRect cardRect() const
    {
        ElegantPopupMenu* m = menu();
        return m ? m->geometry().marginsRemoved(m->shadowMargins()) : QRect();
    }
};

void clickRow(ElegantPopupMenu* menu, int index)
{
    QTest::mouseClick(menu->rowWidget(index), Qt::LeftButton);
}
} // namespace

class TestPopupMenu final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void placement_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<int>("items");
        QTest::addColumn<double>("menuHeight");
        QTest::addColumn<int>("align");
        QTest::addColumn<QPointF>("expected");
        const QSizeF area(800, 600);
        const int start = int(PopupAlign::start);
        const int end = int(PopupAlign::end);
        QTest::newRow("start fits: below, left edges aligned")
            << QRectF(100, 100, 80, 30) << area << 3 << 120.0 << start << QPointF(100, 134);
        QTest::newRow("start at the right edge flips to end")
            << QRectF(700, 100, 80, 30) << area << 3 << 120.0 << start << QPointF(540, 134);
        QTest::newRow("end at the left edge flips to start")
            << QRectF(10, 100, 80, 30) << area << 3 << 120.0 << end << QPointF(10, 134);
        QTest::newRow("neither side fits: held 8 inside the right edge")
            << QRectF(200, 100, 20, 30) << QSizeF(400, 600) << 3 << 120.0 << start
            << QPointF(152, 134);
        QTest::newRow("narrower than the menu: 8 from the left")
            << QRectF(50, 100, 20, 30) << QSizeF(200, 600) << 3 << 120.0 << start
            << QPointF(8, 134);
        QTest::newRow("short space below and more above: opens above, over the anchor")
            << QRectF(100, 500, 80, 30) << area << 5 << 192.0 << start << QPointF(100, 304);
        QTest::newRow("space below at least the space above: opens below")
            << QRectF(100, 280, 80, 30) << area << 10 << 372.0 << start << QPointF(100, 314);
        QTest::newRow("opening above is raised to 8")
            << QRectF(100, 100, 80, 30) << QSizeF(800, 200) << 10 << 140.0 << start
            << QPointF(100, 8);
    }

    void placement()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, area);
        QFETCH(int, items);
        QFETCH(double, menuHeight);
        QFETCH(int, align);
        QFETCH(QPointF, expected);
        QCOMPARE(elegantPopupPosition(anchor, area, 240, items, menuHeight, PopupAlign(align)),
                 expected);
    }

    void opensFlippedAtTheRightEdgeOfTheWindow()
    {
        MenuStage stage(QRect(700, 520, 80, 30));
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        const ElegantPopupHandle handle =
            showElegantPopup(stage.anchor, {row("One"), row("Two"), row("Three")}, {}, {});
        QVERIFY(!handle.isDismissed());
        const QRect card = stage.cardRect();
        // Right edges meet (end alignment), and the card sits just above the anchor.
        QCOMPARE(card.right(), stage.anchor->geometry().right());
        QCOMPARE(card.bottom() + 1 + 4, stage.anchor->geometry().top());
        QCOMPARE(card.width(), 240);
    }

    void anAnchorNotShownGivesADismissedHandle()
    {
        MenuStage stage;
        stage.anchor->hide();
        bool called = false;
        const ElegantPopupHandle handle =
            showElegantPopup(stage.anchor, {row("One")}, [&](const QVariant&) { called = true; });
        QVERIFY(handle.isDismissed());
        QVERIFY(!stage.menu());
        handle.dismiss();
        QVERIFY(!called);
    }

    void choosing_data()
    {
        QTest::addColumn<bool>("multiSelect");
        QTest::addColumn<bool>("dismissOnSelect");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("single select closes before reporting") << false << true << false;
        QTest::newRow("dismissOnSelect off stays open") << false << false << true;
        QTest::newRow("multi select stays open") << true << true << true;
    }

    void choosing()
    {
        QFETCH(bool, multiSelect);
        QFETCH(bool, dismissOnSelect);
        QFETCH(bool, staysOpen);
        MenuStage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QStringList reported;
        bool dismissedWhenReported = false;
        ElegantPopupHandle handle;
        ElegantPopupOptions options;
        options.multiSelect = multiSelect;
        options.dismissOnSelect = dismissOnSelect;
        handle = showElegantPopup(
            stage.anchor, {row("One"), row("Two", true, true)},
            [&](const QVariant& value) {
                reported.append(value.toString());
                dismissedWhenReported = handle.isDismissed();
            },
            options);
        QPointer<ElegantPopupMenu> menu = stage.menu();
        QVERIFY(menu);
        clickRow(menu, 0);
        QCOMPARE(reported, QStringList{"one"});
        QCOMPARE(dismissedWhenReported, !staysOpen);
        QCOMPARE(handle.isDismissed(), !staysOpen);
        if (staysOpen) {
            QVERIFY(menu->isVisible());
            clickRow(menu, 1);
            QCOMPARE(reported, (QStringList{"one", "two"}));
            // Multi-select toggles the check marks; single-select keeps the items' marks.
            QCOMPARE(menu->isRowSelected(0), multiSelect);
            QCOMPARE(menu->isRowSelected(1), !multiSelect);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!menu, 1000);
        }
    }

    // A choice reaches a handler given a context only while the context lives: a menu left
    // open over a page that has gone reports nothing.
    void aChoiceReachesItsContextWhileItLives()
    {
        for (const bool contextGone : {false, true}) {
            MenuStage stage;
            QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
            auto context = std::make_unique<QObject>();
            QStringList reported;
            const ElegantPopupHandle handle = showElegantPopup(
                stage.anchor,
                {row("One"), destructivePopupItem(QStringLiteral("delete"),
                                                  QStringLiteral("Delete"), AppIcons::trash2)},
                context.get(),
                [&reported](const QVariant& value) { reported.append(value.toString()); });
            ElegantPopupMenu* menu = stage.menu();
            QVERIFY(menu);
            QCOMPARE(menu->items().at(1).label, QStringLiteral("Delete"));
            QVERIFY(menu->items().at(1).destructive);
            if (contextGone) {
                context.reset();
            }
            clickRow(menu, 1);
            QCOMPARE(reported, contextGone ? QStringList{} : QStringList{QStringLiteral("delete")});
            QVERIFY(handle.isDismissed());
        }
    }

    void aDisabledRowIgnoresClicks()
    {
        MenuStage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        int reports = 0;
        const ElegantPopupHandle handle = showElegantPopup(
            stage.anchor, {row("One"), row("Off", false)}, [&](const QVariant&) { ++reports; });
        ElegantPopupMenu* menu = stage.menu();
        clickRow(menu, 1);
        QCOMPARE(reports, 0);
        QVERIFY(!handle.isDismissed());
        QCOMPARE(menu->rowWidget(1)->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(menu->rowWidget(0)->cursor().shape(), Qt::PointingHandCursor);
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("press outside") << "outside";
        QTest::newRow("handle dismiss, twice") << "dismiss";
        QTest::newRow("anchor destroyed") << "anchor";
    }

    void closing()
    {
        QFETCH(QString, how);
        MenuStage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        int reports = 0;
        const ElegantPopupHandle handle =
            showElegantPopup(stage.anchor, {row("One")}, [&](const QVariant&) { ++reports; });
        QPointer<ElegantPopupMenu> menu = stage.menu();
        QVERIFY(menu);
        if (how == QLatin1String("outside")) {
            QTest::mouseClick(stage.host->topEntry(OverlayHost::Layer::popup), Qt::LeftButton, {},
                              QPoint(700, 500));
        } else if (how == QLatin1String("dismiss")) {
            handle.dismiss();
            handle.dismiss();
        } else {
            delete stage.anchor;
        }
        QTRY_VERIFY_WITH_TIMEOUT(handle.isDismissed(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!menu, 1000);
        QVERIFY(!stage.host->topEntry(OverlayHost::Layer::popup));
        QCOMPARE(reports, 0);
    }

    void escapeClosesTheTopOverlayFirst()
    {
        MenuStage stage;
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        bool sheetDismissed = false;
        OverlayHost::Options sheetOptions;
        sheetOptions.modal = true;
        sheetOptions.onDismiss = [&] { sheetDismissed = true; };
        auto* sheet = new QWidget;
        auto* sheetAnchor = new QPushButton(QStringLiteral("In sheet"), sheet);
        sheetAnchor->setGeometry(20, 20, 100, 30);
        stage.host->push(OverlayHost::Layer::sheet, sheet, sheetOptions);
        const ElegantPopupHandle handle = showElegantPopup(sheetAnchor, {row("One")}, {});
        QVERIFY(stage.menu()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == stage.menu());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(handle.isDismissed());
        QVERIFY(!sheetDismissed);
        QTRY_VERIFY_WITH_TIMEOUT(!stage.host->topEntry(OverlayHost::Layer::popup), 1000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(sheetDismissed);
    }

    void keyboard_data()
    {
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("current");
        const QList<bool> middleOff{true, false, true};
        QTest::newRow("down from none takes the first row")
            << middleOff << QList<int>{Qt::Key_Down} << 0;
        QTest::newRow("down skips a disabled row")
            << middleOff << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2;
        QTest::newRow("down wraps past the end")
            << middleOff << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 0;
        QTest::newRow("up from none takes the last enabled row")
            << QList<bool>{true, true, false} << QList<int>{Qt::Key_Up} << 1;
        QTest::newRow("up skips disabled rows")
            << QList<bool>{true, false, false, true} << QList<int>{Qt::Key_End, Qt::Key_Up} << 0;
        QTest::newRow("home skips a disabled first row")
            << QList<bool>{false, true, true} << QList<int>{Qt::Key_Home} << 1;
    }

    void keyboard()
    {
        QFETCH(QList<bool>, enabled);
        QFETCH(QList<int>, keys);
        QFETCH(int, current);
        MenuStage stage;
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        QList<ElegantPopupItem> items;
        for (int i = 0; i < enabled.size(); ++i) {
            items.append(row(QStringLiteral("Row%1").arg(i), enabled.at(i)));
        }
        QVariant chosen;
        const ElegantPopupHandle handle =
            showElegantPopup(stage.anchor, items, [&](const QVariant& value) { chosen = value; });
        ElegantPopupMenu* menu = stage.menu();
        for (const int key : std::as_const(keys)) {
            QTest::keyClick(menu, Qt::Key(key));
        }
        QCOMPARE(menu->currentRow(), current);
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(chosen, QVariant(QStringLiteral("row%1").arg(current)));
        QVERIFY(handle.isDismissed());
    }

    void manyItemsAreCappedAndScroll()
    {
        MenuStage stage(QRect(100, 20, 80, 30), QSize(800, 400));
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QList<ElegantPopupItem> items;
        for (int i = 0; i < 30; ++i) {
            items.append(row(QStringLiteral("Row%1").arg(i)));
        }
        const ElegantPopupHandle handle = showElegantPopup(stage.anchor, items, {});
        QCOMPARE(stage.cardRect().height(), 280);
        ElegantPopupMenu* menu = stage.menu();
        QTest::keyClick(menu, Qt::Key_End);
        QWidget* last = menu->rowWidget(29);
        // The highlighted last row was scrolled into view.
        QVERIFY(last->visibleRegion().boundingRect().height() > 0);
    }

    void contextMenuPosition_data()
    {
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<int>("items");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("room everywhere") << QPoint(100, 100) << 1 << QPoint(100, 100);
        QTest::newRow("50 from the right edge: ends 8 inside")
            << QPoint(750, 100) << 1 << QPoint(612, 100);
        QTest::newRow("near the bottom: moved up") << QPoint(100, 580) << 2 << QPoint(100, 500);
        QTest::newRow("near the top-left corner: at least 8") << QPoint(2, 3) << 1 << QPoint(8, 8);
    }

    void contextMenuPosition()
    {
        QFETCH(QPoint, wanted);
        QFETCH(int, items);
        QFETCH(QPoint, expected);
        QCOMPARE(CustomPopupMenu::position(wanted, QSize(800, 600), items), expected);
    }

    void contextMenuResult_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("choosing Delete yields delete")
            << true << QVariant(QStringLiteral("delete"));
        QTest::newRow("a press outside yields nothing") << false << QVariant();
    }

    void contextMenuResult()
    {
        QFETCH(bool, choose);
        QFETCH(QVariant, expected);
        MenuStage stage;
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        const QColor red = QColor::fromRgba(0xFFE53E3E);
        auto task =
            CustomPopupMenu::show(stage.page,
                                  {CustomPopupItem{QStringLiteral("delete"), AppIcons::trash2,
                                                   QStringLiteral("Delete"), red, red}},
                                  stage.window.mapToGlobal(QPoint(750, 100)));
        OverlayHost::Entry* entry = stage.host->topEntry(OverlayHost::Layer::popup);
        QVERIFY(entry);
        auto* body = qobject_cast<CustomPopupOverlay*>(entry->content());
        QVERIFY(body);
        QCOMPARE(body->geometry().topLeft(), QPoint(612, 100));
        if (choose) {
            QTest::mouseClick(body->entryWidget(0), Qt::LeftButton);
        } else {
            QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(100, 500));
        }
        const std::optional<QVariant> result = TestAwait::awaitTask(std::move(task));
        QCOMPARE(result.has_value(), choose);
        if (choose) {
            QCOMPARE(*result, expected);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!stage.host->topEntry(OverlayHost::Layer::popup), 1000);
    }
};

KELD_TEST(TestPopupMenu);
#include "tst_popup_menu.moc"
