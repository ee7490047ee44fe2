#include "support/finish_animations.h"
#include "support/fake_service.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/skeleton_reading.h"
#include "support/test_registry.h"

#include "pages/dashboard/layout_detail_page.h"
#include "services/stores/preferences_store.h"
#include "theme/ui/clean_container.h"
#include "widgets/home_v2/widget_tile.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {
namespace LayoutPageTest {

constexpr int kWaitMs = 4000;

ordered_json section(const char* module, const char* size, int rows)
{
    ordered_json items = ordered_json::array();
    for (int i = 1; i <= rows; ++i) {
        items.push_back({{"id", std::string(module) + std::to_string(i)},
                         {"title", "Row " + std::to_string(i)},
                         {"subtitle", "Updated today"}});
    }
    return {{"module", module},
            {"shapeId", std::string("shape.") + module},
            {"title", std::string("Card ") + module},
            {"size", size},
            {"data", {{"previewItems", items}, {"supportedSizes", {"small", "medium", "large"}}}}};
}

ordered_json layout(ordered_json modules, const char* subjectName = nullptr)
{
    ordered_json body{{"layoutId", "l1"}, {"modules", std::move(modules)}};
    if (subjectName) {
        body["subject"] = {{"id", "s1"}, {"name", subjectName}};
    }
    return body;
}

ordered_json twoLargeThreeMedium()
{
    return ordered_json::array({section("sales", "large", 3), section("visits", "medium", 2),
                                section("stock", "large", 2), section("reviews", "medium", 1),
                                section("staff", "medium", 2)});
}

} // namespace LayoutPageTest
} // namespace

class TestLayoutDetailPage final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<OverlayHost> m_host;

    FakeService& fake() { return m_service->fake; }

    LayoutDetailPage* open(const QString& id, std::optional<QString> subject,
                           std::optional<QString> title, QSize size = QSize(1000, 900))
    {
        auto* page = new LayoutDetailPage(id, std::move(subject), std::move(title));
        m_host.reset(openOverlayWindow(page, size));
        return page;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        fake().on("GET", QStringLiteral("/dashboard/layout/*"),
                  Reply::json(LayoutPageTest::layout(LayoutPageTest::twoLargeThreeMedium())));
    }
    void cleanup()
    {
        m_host.reset();
        m_service.reset();
    }

    // The id is one encoded path segment; the subject goes in the query only when not empty.
    void requestCarriesTheEncodedIdAndSubject_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<std::optional<QString>>("subject");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("no subject")
            << "money" << std::optional<QString>() << "/dashboard/layout/money"
            << "";
        QTest::newRow("empty subject")
            << "money" << std::optional<QString>(QString()) << "/dashboard/layout/money"
            << "";
        QTest::newRow("subject") << "money" << std::optional<QString>("s 1")
                                 << "/dashboard/layout/money"
                                 << "subjectId=s%201";
        QTest::newRow("a crafted id stays one segment")
            << "../../admin?x=1" << std::optional<QString>()
            << "/dashboard/layout/..%2F..%2Fadmin%3Fx%3D1"
            << "";
    }
    void requestCarriesTheEncodedIdAndSubject()
    {
        QFETCH(QString, id);
        QFETCH(std::optional<QString>, subject);
        QFETCH(QString, path);
        QFETCH(QString, query);
        LayoutDetailPage* page = open(id, subject, {});
        QTRY_COMPARE_WITH_TIMEOUT(page->body(), LayoutDetailPage::Body::sections,
                                  LayoutPageTest::kWaitMs);
        QCOMPARE(fake().requests().size(), 1);
        QCOMPARE(fake().requests().first().path, path);
        QCOMPARE(fake().requests().first().query.toString(QUrl::FullyEncoded), query);
        QCOMPARE(fake().requests().first().header("Accept"), QByteArray("application/json"));
    }

    void titleFallsBack_data()
    {
        QTest::addColumn<QString>("subjectName");
        QTest::addColumn<std::optional<QString>>("routeTitle");
        QTest::addColumn<QString>("title");
        QTest::newRow("the subject's name beats the route's title")
            << "Whitefield" << std::optional<QString>("Sales") << "Whitefield";
        QTest::newRow("the route's title") << "" << std::optional<QString>("Sales") << "Sales";
        QTest::newRow("neither") << "" << std::optional<QString>() << "Details";
    }
    void titleFallsBack()
    {
        QFETCH(QString, subjectName);
        QFETCH(std::optional<QString>, routeTitle);
        QFETCH(QString, title);
        const std::string name = subjectName.toStdString();
        fake().on("GET", QStringLiteral("/dashboard/layout/l1"),
                  Reply::json(LayoutPageTest::layout(LayoutPageTest::twoLargeThreeMedium(),
                                                     name.empty() ? nullptr : name.c_str())));
        LayoutDetailPage* page = open(QStringLiteral("l1"), {}, routeTitle);
        QTRY_COMPARE_WITH_TIMEOUT(page->body(), LayoutDetailPage::Body::sections,
                                  LayoutPageTest::kWaitMs);
        QCOMPARE(page->title(), title);
    }

    // Two large and three medium sections at 1000: the large ones on the left at three fifths;
    // all medium, or a narrow page, one column in layout order.
    void columnsFollowTheSizesAndWidth_data()
    {
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("2 large, 3 medium at 1000") << true << 1000 << 2;
        QTest::newRow("2 large, 3 medium at 860") << true << 860 << 1;
        QTest::newRow("all medium at 1000") << false << 1000 << 1;
    }
    void columnsFollowTheSizesAndWidth()
    {
        using namespace LayoutPageTest;
        QFETCH(bool, mixed);
        QFETCH(int, width);
        QFETCH(int, columns);
        if (!mixed) {
            fake().on("GET", QStringLiteral("/dashboard/layout/l1"),
                      Reply::json(layout(ordered_json::array(
                          {section("a", "medium", 1), section("b", "medium", 1)}))));
        }
        LayoutDetailPage* page = open(QStringLiteral("l1"), {}, {}, QSize(width, 900));
        QTRY_COMPARE_WITH_TIMEOUT(page->body(), LayoutDetailPage::Body::sections, kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(page->columnCount(), columns);
        if (columns == 2) {
            const QList<WidgetTile*> left = page->columnTiles(0);
            const QList<WidgetTile*> right = page->columnTiles(1);
            QCOMPARE(left.size(), 2);
            QCOMPARE(right.size(), 3);
            QCOMPARE(left.first()->params().card.title(), QStringLiteral("Card sales"));
            QCOMPARE(left.first()->params().size, WidgetTileSize::large);
            QCOMPARE(right.first()->params().size, WidgetTileSize::medium);
            const double share =
                double(left.first()->width()) / (left.first()->width() + right.first()->width());
            QVERIFY2(std::abs(share - 0.6) < 0.02, qPrintable(QString::number(share)));
            QVERIFY(!left.first()->params().onTap && !left.first()->params().onDismiss);
        } else {
            QCOMPARE(page->columnTiles(0).size(), mixed ? 5 : 2);
        }
    }

    // A failure shows the error card; "Try again" loads again and shows the sections.
    void tryAgainReloads()
    {
        fake().on("GET", QStringLiteral("/dashboard/layout/l1"),
                  QList<Reply>{Reply::empty(500), Reply::json(LayoutPageTest::layout(
                                                      LayoutPageTest::twoLargeThreeMedium()))});
        LayoutDetailPage* page = open(QStringLiteral("l1"), {}, {});
        QTRY_COMPARE_WITH_TIMEOUT(page->body(), LayoutDetailPage::Body::error,
                                  LayoutPageTest::kWaitMs);
        QCOMPARE(page->error(),
                 std::optional<QString>(QStringLiteral("I couldn't load this right now.")));
        QVERIFY(page->retryButton());
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        QCOMPARE(page->body(), LayoutDetailPage::Body::loading);
        QTRY_COMPARE_WITH_TIMEOUT(page->body(), LayoutDetailPage::Body::sections,
                                  LayoutPageTest::kWaitMs);
        QCOMPARE(fake().count("GET", QStringLiteral("/dashboard/layout/l1")), 2);
    }

    // While the layout loads the body is three card placeholders, each on the clean card: a
    // 36 block beside a 150 x 16 and a 100 x 14 bar, then a full-width and a 200 x 14 bar.
    void loadingShowsThreeCardPlaceholders()
    {
        fake().on("GET", QStringLiteral("/dashboard/layout/l1"),
                  Reply::json(LayoutPageTest::layout(LayoutPageTest::twoLargeThreeMedium()))
                      .withDelay(std::chrono::seconds(5)));
        LayoutDetailPage* page = open(QStringLiteral("l1"), {}, {});
        QCOMPARE(page->body(), LayoutDetailPage::Body::loading);
        const QList<SkeletonBlock*> blocks = SkeletonReading::blocks(page);
        QCOMPARE(blocks.size(), 3);
        for (SkeletonBlock* block : blocks) {
            QVERIFY(qobject_cast<CleanContainer*>(block->parentWidget()));
            const double w = block->width();
            QList<QRectF> placed;
            for (const SkeletonShape& shape : block->shapes()) {
                placed.append(shape.placed(w));
            }
            const QList<QRectF> expected{{0, 0, 36, 36},
                                         {48, 1, 150, 16},
                                         {48, 21, 100, 14},
                                         {0, 48, w, 14},
                                         {0, 66, 200, 14}};
            QCOMPARE(placed, expected);
        }
        finishAnimations(m_host.get());
        QCOMPARE(
            SkeletonReading::firstUnpainted(page->grab().toImage(), SkeletonReading::shapes(page)),
            -1);
    }

    void emptyLayoutSaysSo()
    {
        fake().on("GET", QStringLiteral("/dashboard/layout/l1"),
                  Reply::json(LayoutPageTest::layout(ordered_json::array())));
        LayoutDetailPage* page = open(QStringLiteral("l1"), {}, {});
        QTRY_COMPARE_WITH_TIMEOUT(page->body(), LayoutDetailPage::Body::empty,
                                  LayoutPageTest::kWaitMs);
        QVERIFY(!page->retryButton());
    }

    void snapshotNamesTheLayout()
    {
        LayoutDetailPage* page = open(QStringLiteral("l1"), QStringLiteral("s9"), {});
        QCOMPARE(page->buildScreenSnapshot()->modules().size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(page->body(), LayoutDetailPage::Body::sections,
                                  LayoutPageTest::kWaitMs);
        const ScreenSnapshot snapshot = *page->buildScreenSnapshot();
        QCOMPARE(snapshot.source(), QStringLiteral("layout.l1"));
        QCOMPARE(snapshot.targetEntityId(), std::optional<QString>(QStringLiteral("s9")));
        QCOMPARE(snapshot.modules().size(), 5);
        QCOMPARE(snapshot.modules().first().moduleId(), QStringLiteral("sales"));
        QCOMPARE(snapshot.modules().first().itemCount(), 3);
        QVERIFY(snapshot.capturedAt().endsWith(u'Z'));
    }

    // Another subject reloads; only a new title reloads nothing.
    void newInputsReloadOnlyForAnotherLayoutOrSubject()
    {
        LayoutDetailPage* page =
            open(QStringLiteral("l1"), QStringLiteral("s1"), QStringLiteral("One"));
        QTRY_COMPARE_WITH_TIMEOUT(page->body(), LayoutDetailPage::Body::sections,
                                  LayoutPageTest::kWaitMs);
        page->setInputs(QStringLiteral("l1"), QStringLiteral("s1"), QStringLiteral("Two"));
        QCOMPARE(page->title(), QStringLiteral("Two"));
        page->setInputs(QStringLiteral("l1"), QStringLiteral("s2"), QStringLiteral("Two"));
        QTRY_COMPARE_WITH_TIMEOUT(fake().requests().size(), 2, LayoutPageTest::kWaitMs);
        QCOMPARE(fake().requests().last().query.toString(), QStringLiteral("subjectId=s2"));
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void gallery()
    {
        QFETCH(bool, dark);
        fake().on("GET", QStringLiteral("/dashboard/layout/l1"),
                  Reply::json(
                      LayoutPageTest::layout(LayoutPageTest::twoLargeThreeMedium(), "Whitefield")));
        LayoutDetailPage* page =
            open(QStringLiteral("l1"), {}, QStringLiteral("Sales"), QSize(1000, 1100));
        Gallery::applyLook(m_host.get(), dark, 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(page->body(), LayoutDetailPage::Body::sections,
                                  LayoutPageTest::kWaitMs);
        finishAnimations(m_host.get());
        QVERIFY(QFileInfo(
                    Gallery::save(m_host.get(),
                                  QStringLiteral("layout_detail_1000_") + (dark ? "dark" : "light"),
                                  QSize(1000, 1100)))
                    .exists());
    }
};

KELD_TEST(TestLayoutDetailPage);
#include "tst_layout_detail_page.moc"
