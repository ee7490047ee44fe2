#include "support/test_registry.h"

#include "theme/app_fonts.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/primary_button.h"
#include "utils/text_controller.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {
ListControlsDropdown dropdown(const QString& label, QList<QVariant>* chosen = nullptr)
{
    ListControlsDropdown d;
    d.label = label;
    for (const QString& row : {QStringLiteral("Everything"), QStringLiteral("Wants attention")}) {
        ElegantPopupItem item;
        item.value = row;
        item.label = row;
        item.selected = row == label;
        d.items.append(item);
    }
    if (chosen) {
        d.onSelected = [chosen](const QVariant& value) { chosen->append(value); };
    }
    return d;
}

// A window with an overlay host whose page holds `controls` at the top.
struct ListStage {
    QWidget window;
    OverlayHost* host = nullptr;

    ListStage(QWidget* controls, int width, int margin = 0)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        host = new OverlayHost;
        layout->addWidget(host);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(margin, margin, margin, margin);
        column->setSpacing(0);
        column->addWidget(controls);
        column->addStretch(1);
        host->setPage(page);
        window.resize(width, 600);
        window.show();
    }
};

QRect inArea(const ElegantListControls* controls, const QWidget* widget)
{
    return QRect(widget->mapTo(controls->controlsArea(), QPoint(0, 0)), widget->size());
}
} // namespace

class TestListControls final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void nothingToShowTakesNoSpace()
    {
        auto* controls = new ElegantListControls({});
        ListStage stage(controls, 500);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QVERIFY(controls->isEmpty());
        QVERIFY(!controls->card());
        QCOMPARE(controls->sizeHint(), QSize(0, 0));
        QCOMPARE(controls->height(), 0);
    }

    void primaryButtonAloneOnAWideLayout()
    {
        ElegantListControls::Params params;
        params.primaryAction = new PrimaryButton(QStringLiteral("New goal"), [] {});
        auto* controls = new ElegantListControls(params);
        ListStage stage(controls, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QVERIFY2(controls->card(), "an expanded window puts the controls in a card");
        QVERIFY(controls->isWideLayout());
        QCOMPARE(inArea(controls, params.primaryAction).left(), 0);
        // The card stands between gutters of 48.
        QCOMPARE(controls->card()->geometry().left(), 48);
        QCOMPARE(controls->card()->geometry().right(), 1000 - 48 - 1);
    }

    void filterAndSortOpenTheirOwnMenus()
    {
        QList<QVariant> filterChosen;
        QList<QVariant> sortChosen;
        ElegantListControls::Params params;
        params.filters = {dropdown(QStringLiteral("Everything"), &filterChosen)};
        params.sort = dropdown(QStringLiteral("Newest first"), &sortChosen);
        auto* controls = new ElegantListControls(params);
        // Away from the window's edges, where a menu would be pushed inwards.
        ListStage stage(controls, 700, 24);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        ElegantDropdownButton* filter = controls->filterPills().value(0);
        ElegantDropdownButton* sort = controls->sortPill();
        QVERIFY(filter && sort);
        QCOMPARE(inArea(controls, sort).left() - inArea(controls, filter).right() - 1, 8);
        QCOMPARE(filter->height(), 46);

        const struct {
            ElegantDropdownButton* pill;
            int width;
            QList<QVariant>* chosen;
        } cases[] = {{filter, 240, &filterChosen}, {sort, 220, &sortChosen}};
        for (const auto& c : cases) {
            QTest::mouseClick(c.pill, Qt::LeftButton);
            OverlayHost::Entry* entry = stage.host->topEntry(OverlayHost::Layer::popup);
            QVERIFY(entry);
            auto* menu = qobject_cast<ElegantPopupMenu*>(entry->content());
            QVERIFY(menu);
            QCOMPARE(menu->boxWidth(), c.width);
            const QRect box = menu->geometry().marginsRemoved(menu->shadowMargins());
            const QRect anchor(c.pill->mapTo(stage.host, QPoint(0, 0)), c.pill->size());
            QCOMPARE(box.left(), anchor.left());
            QVERIFY(box.top() >= anchor.bottom());
            QTest::mouseClick(menu->rowWidget(1), Qt::LeftButton);
            QCOMPARE(*c.chosen, QList<QVariant>{QStringLiteral("Wants attention")});
            QTRY_VERIFY_WITH_TIMEOUT(!stage.host->topEntry(OverlayHost::Layer::popup), 2000);
        }
    }

    void wrapsBelow640_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("row");
        QTest::newRow("639: wrapped under the search field") << 639 << false;
        QTest::newRow("640: one row") << 640 << true;
    }

    void wrapsBelow640()
    {
        QFETCH(int, width);
        QFETCH(bool, row);
        TextController search;
        ElegantListControls::Params params;
        params.searchController = &search;
        params.searchHint = QStringLiteral("Search goals");
        params.filters = {dropdown(QStringLiteral("Everything"))};
        params.actions = {new PrimaryButton(QStringLiteral("Export"), [] {})};
        auto* controls = new ElegantListControls(params);
        ListStage stage(controls, width);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QVERIFY(!controls->card());
        QTRY_COMPARE_WITH_TIMEOUT(controls->isWideLayout(), row, 1000);
        const QRect field = inArea(controls, controls->searchField());
        const QRect pill = inArea(controls, controls->filterPills().first());
        if (row) {
            QCOMPARE(pill.left() - field.right() - 1, 12);
            QCOMPARE(pill.center().y(), field.center().y());
        } else {
            QCOMPARE(field.width(), width);
            QCOMPARE(pill.top() - field.bottom() - 1, 8);
            QCOMPARE(pill.left(), 0);
        }
    }

    void clearButtonFollowsTheText()
    {
        TextController controller;
        auto* field = new PageSearchField(&controller, QStringLiteral("Search contacts"));
        QString textSeenByOnClear = QStringLiteral("<not called>");
        field->setOnClear([&] { textSeenByOnClear = controller.text(); });
        ListStage stage(field, 500);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        QVERIFY(!field->clearButton()->isVisible());
        field->editor()->setFocus(Qt::TabFocusReason);
        QCOMPARE(field->borderWidth(), 2.0);
        QTest::keyClicks(field->editor(), QStringLiteral("a"));
        QCOMPARE(controller.text(), QStringLiteral("a"));
        QVERIFY(field->clearButton()->isVisible());
        QCOMPARE(field->clearButton()->toolTip(), QStringLiteral("Clear"));
        QTest::mouseClick(field->clearButton(), Qt::LeftButton);
        QCOMPARE(controller.text(), QString());
        QCOMPARE(field->editor()->text(), QString());
        QVERIFY(!field->clearButton()->isVisible());
        QCOMPARE(textSeenByOnClear, QString());
    }

    void replacingTheController()
    {
        TextController first;
        TextController second;
        auto* field = new PageSearchField(&first);
        ListStage stage(field, 500);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        field->setController(&second);
        first.setText(QStringLiteral("old"));
        QCOMPARE(field->editor()->text(), QString());
        QVERIFY(!field->clearButton()->isVisible());
        second.setText(QStringLiteral("new"));
        QCOMPARE(field->editor()->text(), QStringLiteral("new"));
        QVERIFY(field->clearButton()->isVisible());
        QTest::mouseClick(field->clearButton(), Qt::LeftButton);
        QCOMPARE(second.text(), QString());
        QCOMPARE(first.text(), QStringLiteral("old"));
    }

    void anchorsFollowTheNumberOfFilters()
    {
        ElegantListControls::Params params;
        params.filters = {dropdown(QStringLiteral("Everything")), dropdown(QStringLiteral("Mine"))};
        auto* controls = new ElegantListControls(params);
        ListStage stage(controls, 700);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        const QList<ElegantDropdownButton*> before = controls->filterPills();

        controls->setFilters(
            {dropdown(QStringLiteral("Wants attention")), dropdown(QStringLiteral("Team"))});
        QCOMPARE(controls->filterPills(), before);
        QCOMPARE(before.at(0)->label(), QStringLiteral("Wants attention"));

        controls->setFilters({dropdown(QStringLiteral("A")), dropdown(QStringLiteral("B")),
                              dropdown(QStringLiteral("C"))});
        const QList<ElegantDropdownButton*> after = controls->filterPills();
        QCOMPARE(after.size(), 3);
        QVERIFY(after.at(2) != after.at(0) && after.at(2) != after.at(1));
        QTRY_VERIFY_WITH_TIMEOUT(after.at(2)->isVisible(), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(inArea(controls, after.at(2)).left() -
                                      inArea(controls, after.at(1)).right() - 1,
                                  8, 1000);
    }
};

KELD_TEST(TestListControls);
#include "tst_list_controls.moc"
