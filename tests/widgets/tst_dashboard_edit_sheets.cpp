#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "state/dashboard_config_view_model.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/window_caption_metrics.h"
#include "widgets/dashboard/reorder_widgets_sheet.h"
#include "widgets/dashboard/widget_catalog_drawer.h"

#include <QFileInfo>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;
using namespace std::chrono_literals;

namespace {
namespace EditSheetsTest {

constexpr int kWaitMs = 4000;
const QString kConfig = QStringLiteral("/dashboard/config");
const QString kCatalog = QStringLiteral("/dashboard/widget-catalog");

Json configBody(const Json& customizations)
{
    return {{"seedLayoutId", "seed"}, {"canEdit", true}, {"customizations", customizations}};
}

// a (0), b (1, pinned), c (2), d (3), hidden h (4).
Json fourCards()
{
    return Json::array({{{"shapeId", "a"}, {"order", 0}},
                        {{"shapeId", "b"}, {"order", 1}, {"sticky", true}},
                        {{"shapeId", "c"}, {"order", 2}},
                        {{"shapeId", "d"}, {"order", 3}},
                        {{"shapeId", "h"}, {"order", 4}, {"hidden", true}}});
}

Json entry(const char* shape, const char* module, const char* group, bool hasData = true)
{
    Json e{{"shapeId", shape},
           {"title", std::string("Card ") + shape},
           {"group", group},
           {"hasDataNow", hasData}};
    if (module) {
        e["moduleId"] = module;
    }
    return e;
}

FakeService::Handler echoPatch()
{
    return [](const FakeService::RecordedRequest& request) {
        return Reply::json({{"customizations", request.json().at("customizations")}});
    };
}

// "shape:order[h][s]" of a saved list.
QStringList patched(const FakeService::RecordedRequest& request)
{
    QStringList out;
    const Json body = request.json();
    for (const auto& element : body.at("customizations")) {
        const WidgetCustomization c = WidgetCustomization::fromJson(element);
        out.append(c.shapeId() + u':' + QString::number(c.order()) + (c.hidden() ? "h" : "") +
                   (c.sticky() ? "s" : ""));
    }
    return out;
}

QStringList shapes(const QList<CatalogEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries) {
        out.append(e.shapeId());
    }
    return out;
}

} // namespace EditSheetsTest
} // namespace

class TestDashboardEditSheets final : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<OverlayHost> m_host;
    std::unique_ptr<DashboardConfigViewModel> m_config;
    QStringList m_messages;
    int m_changed = 0;

    FakeService& fake() { return m_service->fake; }

    DashboardEditing::Options options()
    {
        DashboardEditing::Options o;
        o.config = m_config.get();
        o.showMessage = [this](const QString& message) { m_messages.append(message); };
        o.registeredModules = [] { return QSet<QString>{"tasks", "news", "money", "reviews"}; };
        o.requests = HomeCardRequests::overServices();
        return o;
    }

    void loadConfig(const Json& customizations)
    {
        fake().on("GET", EditSheetsTest::kConfig,
                  Reply::json(EditSheetsTest::configBody(customizations)));
        TestAwait::awaitTask(m_config->load());
        QVERIFY(m_config->isLoaded());
    }

    void catalog(const Json& entries)
    {
        fake().on("GET", EditSheetsTest::kCatalog, Reply::json({{"entries", entries}}));
    }

    WidgetCatalogDrawer* openDrawer(QSize size = QSize(1000, 800))
    {
        auto* page = new QWidget;
        m_host.reset(openOverlayWindow(page, size));
        showWidgetCatalogDrawerWith(
            page, [this] { ++m_changed; }, options());
        WidgetCatalogDrawer* drawer = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                drawer = m_host->findChild<WidgetCatalogDrawer*>();
                return drawer && !drawer->isLoading();
            },
            6000));
        return drawer && !drawer->isLoading() ? drawer : nullptr;
    }

    struct OpenSheet {
        ReorderWidgetsSheet* sheet = nullptr;
        std::shared_ptr<std::optional<bool>> result = std::make_shared<std::optional<bool>>();
        std::shared_ptr<int> catalogOpened = std::make_shared<int>(0);
    };

    OpenSheet openReorder(QList<std::pair<QString, QString>> titles)
    {
        OpenSheet open;
        auto* page = new QWidget;
        m_host.reset(openOverlayWindow(page, QSize(420, 800)));
        [](QWidget* context, QList<std::pair<QString, QString>> t, DashboardEditing::Options o,
           std::shared_ptr<std::optional<bool>> out,
           std::shared_ptr<int> opened) -> QCoro::Task<void> {
            auto onCatalog = [opened] { ++*opened; };
            *out = co_await showReorderWidgetsSheetWith(context, onCatalog, std::move(t),
                                                        std::move(o));
        }(page, std::move(titles), options(), open.result, open.catalogOpened);
        static_cast<void>(QTest::qWaitFor(
            [&] { return (open.sheet = m_host->findChild<ReorderWidgetsSheet*>()) != nullptr; }));
        return open;
    }

private Q_SLOTS:
    void init()
    {
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        m_config = std::make_unique<DashboardConfigViewModel>();
        m_messages.clear();
        m_changed = 0;
        fake().on("PATCH", EditSheetsTest::kConfig, echoPatchHandler());
    }
    void cleanup()
    {
        m_host.reset();
        m_config.reset();
        m_service.reset();
    }

    // An entry without a module, or with one no provider serves, is never offered, not even
    // under "On your dashboard"; a hidden card counts as addable; groups keep catalogue order.
    void sectionsFollowTheConfiguration()
    {
        using namespace EditSheetsTest;
        loadConfig(fourCards());
        catalog(Json::array({entry("a", "tasks", "operating"), entry("b", "news", "watching"),
                             entry("c", nullptr, "general"), entry("d", "crm", "general"),
                             entry("h", "money", "operating"),
                             entry("x", "reviews", "available", false),
                             entry("y", "reviews", "misc")}));
        WidgetCatalogDrawer* drawer = openDrawer();
        QVERIFY(drawer);
        QCOMPARE(shapes(drawer->entries()), (QStringList{"a", "b", "h", "x", "y"}));
        const auto sections =
            WidgetCatalogDrawer::sectionsFor(drawer->entries(), m_config->visibleCustomizations());
        QCOMPARE(shapes(sections.onDashboard), (QStringList{"a", "b"}));
        QCOMPARE(shapes(sections.operating), QStringList{"h"});
        QCOMPARE(shapes(sections.general), QStringList{"y"});
        QCOMPARE(shapes(sections.available), QStringList{"x"});
        const QStringList texts = drawer->bodyTexts();
        QVERIFY(texts.contains(QStringLiteral("On your dashboard")));
        QVERIFY(texts.contains(QStringLiteral("Add to your dashboard")));
        QVERIFY(texts.contains(QStringLiteral("Everything else (1)")));
        QVERIFY(!texts.contains(QStringLiteral("Card x")));
        drawer->toggleAvailable();
        QVERIFY(drawer->bodyTexts().contains(
            QStringLiteral("These work, there's just nothing in them right now.")));
        QVERIFY(drawer->bodyTexts().contains(QStringLiteral("shows up when there's something")));
    }

    void emptyAndFailedCatalogue_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing renderable")
            << 200 << "Nothing to set up — there's no widget available for this account yet.";
        QTest::newRow("refused") << 500 << "Couldn't load the catalog right now.";
    }
    void emptyAndFailedCatalogue()
    {
        using namespace EditSheetsTest;
        QFETCH(int, status);
        QFETCH(QString, text);
        loadConfig(fourCards());
        if (status == 200) {
            catalog(Json::array({entry("a", "unknown", "general")}));
        } else {
            fake().on("GET", kCatalog, Reply::json({{"message", "down"}}, status));
        }
        WidgetCatalogDrawer* drawer = openDrawer();
        QVERIFY(drawer);
        QCOMPARE(drawer->bodyTexts(), QStringList{text});
    }

    // Adding gives the card the order above the highest one, saved at once; the drawer reports
    // the saved change.
    void addAppendsAfterTheHighestOrder()
    {
        using namespace EditSheetsTest;
        loadConfig(fourCards());
        catalog(Json::array({entry("a", "tasks", "operating"), entry("h", "money", "operating"),
                             entry("n", "news", "general")}));
        WidgetCatalogDrawer* drawer = openDrawer();
        QVERIFY(drawer);
        auto* row = drawer->findChild<InkTapSurface*>();
        QVERIFY(row);
        TestAwait::awaitTask(drawer->toggle(drawer->entries().at(2), true));
        QCOMPARE(m_changed, 1);
        const auto patches = fake().requestsTo("PATCH", kConfig);
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patched(patches.first()),
                 (QStringList{"a:0", "b:1s", "c:2", "d:3", "h:4h", "n:5"}));
        TestAwait::awaitTask(drawer->toggle(drawer->entries().at(1), true));
        QCOMPARE(patched(fake().requestsTo("PATCH", kConfig).last()),
                 (QStringList{"a:0", "b:1s", "c:2", "d:3", "h:6", "n:5"}));
    }

    // A refused pin flips back and shows the service's message (the fallback only without one).
    void refusedPinFlipsBack_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("service's message")
            << QByteArray(R"({"message":"Pins are locked"})") << "Pins are locked";
    }
    void refusedPinFlipsBack()
    {
        using namespace EditSheetsTest;
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        loadConfig(fourCards());
        catalog(Json::array({entry("a", "tasks", "operating")}));
        WidgetCatalogDrawer* drawer = openDrawer();
        QVERIFY(drawer);
        fake().on("PATCH", kConfig, Reply::bytes(body, 403, "application/json").withDelay(150ms));
        QVERIFY(!m_config->isSticky(QStringLiteral("a")));
        auto task = drawer->togglePin(drawer->entries().at(0));
        QTRY_VERIFY_WITH_TIMEOUT(m_config->isSticky(QStringLiteral("a")), kWaitMs);
        TestAwait::awaitTask(std::move(task));
        QVERIFY(!m_config->isSticky(QStringLiteral("a")));
        QCOMPARE(m_messages, QStringList{message});
        QCOMPARE(m_changed, 0);
    }

    // Dragging the first of four rows below the third gives 2, 3, 1, 4.
    void dragReorderSavesTheNewOrder()
    {
        using namespace EditSheetsTest;
        QCOMPARE(WidgetCatalogDrawer::movedOrder({"1", "2", "3", "4"}, 0, 3),
                 (QStringList{"2", "3", "1", "4"}));
        loadConfig(fourCards());
        catalog(Json::array({entry("a", "tasks", "general"), entry("b", "news", "general"),
                             entry("c", "money", "general"), entry("d", "reviews", "general")}));
        WidgetCatalogDrawer* drawer = openDrawer();
        QVERIFY(drawer && drawer->onDashboardList());
        drawer->onDashboardList()->reorder(0, 3);
        QTRY_COMPARE_WITH_TIMEOUT(m_changed, 1, kWaitMs);
        QCOMPARE(patched(fake().requestsTo("PATCH", kConfig).first()),
                 (QStringList{"b:0s", "c:1", "a:2", "d:3", "h:4h"}));
    }

    // The presentation follows the window: a bottom sheet at 839, the side drawer from 840.
    void presentationFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("side");
        QTest::newRow("839") << 839 << false;
        QTest::newRow("840") << 840 << true;
    }
    void presentationFollowsTheWidth()
    {
        using namespace EditSheetsTest;
        QFETCH(int, width);
        QFETCH(bool, side);
        loadConfig(fourCards());
        catalog(Json::array({entry("a", "tasks", "operating")}));
        WidgetCatalogDrawer* drawer = openDrawer(QSize(width, 800));
        QVERIFY(drawer);
        // Where the drawer comes to rest once it has slid in.
        QVERIFY(SettleWait::settled(m_host.get()));
        const QRect inWindow(drawer->mapTo(m_host.get(), QPoint(0, 0)), drawer->size());
        if (side) {
            QCOMPARE(inWindow.right(), width - 1);
            QVERIFY(inWindow.width() <= 400);
            // Its close button sits below the window's caption buttons, never under them.
            QWidget* panel = drawer->parentWidget();
            TopBarIconButton* close = nullptr;
            for (auto* button : panel->findChildren<TopBarIconButton*>()) {
                if (button->accessibleName() == QStringLiteral("Close")) {
                    close = button;
                }
            }
            QVERIFY(close);
            QVERIFY(close->mapTo(m_host.get(), QPoint(0, 0)).y() >= WindowCaptionMetrics::kHeight);
        } else {
            QVERIFY(inWindow.width() > 800);
        }
    }

    // Nothing is sent before "Save"; "Save" without a drag still saves; true only after a save.
    void reorderSheetSavesOnlyOnSave_data()
    {
        QTest::addColumn<bool>("drag");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<bool>("answer");
        QTest::newRow("drag then save")
            << true << false << 200 << QStringList{"b:0s", "c:1", "a:2", "d:3", "h:4h"} << true;
        QTest::newRow("save without a drag")
            << false << false << 200 << QStringList{"a:0", "b:1s", "c:2", "d:3", "h:4h"} << true;
        QTest::newRow("drag then cancel") << true << true << 200 << QStringList{} << false;
        QTest::newRow("refused save")
            << true << false << 409 << QStringList{"b:0s", "c:1", "a:2", "d:3", "h:4h"} << false;
    }
    void reorderSheetSavesOnlyOnSave()
    {
        using namespace EditSheetsTest;
        QFETCH(bool, drag);
        QFETCH(bool, cancel);
        QFETCH(int, status);
        QFETCH(QStringList, saved);
        QFETCH(bool, answer);
        loadConfig(fourCards());
        if (status != 200) {
            fake().on("PATCH", kConfig,
                      Reply::json({{"message", "Someone else moved them"}}, status));
        }
        OpenSheet open = openReorder({{"a", "Tasks"}, {"b", "News"}, {"c", "Money"}});
        QVERIFY(open.sheet);
        QCOMPARE(open.sheet->rowTitles(), (QStringList{"Tasks", "News", "Money", "d"}));
        if (drag) {
            open.sheet->move(0, 3);
            QCOMPARE(open.sheet->draftShapeIds(), (QStringList{"b", "c", "a", "d"}));
        }
        QVERIFY(fake().requestsTo("PATCH", kConfig).isEmpty());
        QTest::mouseClick(
            open.sheet->button(cancel ? QStringLiteral("Cancel") : QStringLiteral("Save")),
            Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(open.result->has_value(), kWaitMs);
        QCOMPARE(**open.result, answer);
        const auto patches = fake().requestsTo("PATCH", kConfig);
        QCOMPARE(patches.size(), saved.isEmpty() ? 0 : 1);
        if (!saved.isEmpty()) {
            QCOMPARE(patched(patches.first()), saved);
        }
        if (status != 200) {
            QCOMPARE(m_messages, QStringList{"Someone else moved them"});
            QCOMPARE(m_config->visibleCustomizations().first().shapeId(), QStringLiteral("a"));
        }
    }

    void reorderSheetEmptyStates_data()
    {
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty dashboard")
            << false << "Your dashboard is empty. Turn on the widgets you want to see.";
        QTest::newRow("never loaded")
            << true << "I couldn't load your dashboard just now. Please try again.";
    }
    void reorderSheetEmptyStates()
    {
        using namespace EditSheetsTest;
        QFETCH(bool, loadFails);
        QFETCH(QString, text);
        if (loadFails) {
            fake().on("GET", kConfig, Reply::empty(500));
            TestAwait::awaitTask(m_config->load());
        } else {
            loadConfig(Json::array());
        }
        OpenSheet open = openReorder({});
        QVERIFY(open.sheet);
        QCOMPARE(open.sheet->emptyText(), text);
        QCOMPARE(open.sheet->button(QStringLiteral("Edit widgets")) != nullptr, !loadFails);
        if (!loadFails) {
            QTest::mouseClick(open.sheet->button(QStringLiteral("Edit widgets")), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(open.result->has_value(), kWaitMs);
            QCOMPARE(**open.result, false);
            QCOMPARE(*open.catalogOpened, 1);
        }
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light_839") << false << 839;
        QTest::newRow("light_840") << false << 840;
        QTest::newRow("dark_839") << true << 839;
        QTest::newRow("dark_840") << true << 840;
    }
    void gallery()
    {
        using namespace EditSheetsTest;
        QFETCH(bool, dark);
        QFETCH(int, width);
        Json entries = Json::array(
            {entry("a", "tasks", "operating"), entry("b", "news", "watching"),
             entry("c", "money", "general"), entry("h", "money", "operating", false),
             entry("x", "reviews", "available", false), entry("y", "reviews", "available")});
        entries[3]["matches"] = Json::array({"Koramangala", "Indiranagar"});
        loadConfig(fourCards());
        catalog(entries);
        WidgetCatalogDrawer* drawer = openDrawer(QSize(width, 800));
        QVERIFY(drawer);
        drawer->toggleAvailable();
        Gallery::applyLook(m_host.get(), dark, 1.0);
        QVERIFY(SettleWait::finished(m_host.get()));
        const QString tag =
            (dark ? QStringLiteral("dark_") : QStringLiteral("light_")) + QString::number(width);
        QVERIFY(QFileInfo(Gallery::save(m_host.get(), QStringLiteral("widget_catalog_") + tag,
                                        QSize(width, 800)))
                    .exists());
        if (width == 839) {
            OpenSheet open =
                openReorder({{"a", "Tasks due"}, {"b", "In the news"}, {"c", "Cash in hand"}});
            QVERIFY(open.sheet);
            Gallery::applyLook(m_host.get(), dark, 1.0);
            QVERIFY(SettleWait::finished(m_host.get()));
            QVERIFY(QFileInfo(Gallery::save(m_host.get(),
                                            QStringLiteral("reorder_widgets_sheet_") +
                                                (dark ? "dark" : "light"),
                                            QSize(420, 800)))
                        .exists());
        }
    }

private:
    static FakeService::Handler echoPatchHandler() { return EditSheetsTest::echoPatch(); }
};

KELD_TEST(TestDashboardEditSheets);
#include "tst_dashboard_edit_sheets.moc"
