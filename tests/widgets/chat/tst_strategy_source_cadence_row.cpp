#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"
#include "support/overlay_window.h"

#include "models/committed_stream_ref.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/toast_log.h"
#include "widgets/chat/strategy_sheet/source_cadence_row.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {

const QString kPath = QStringLiteral("/bios/input-streams/str-1");
const QString kFallback = QStringLiteral("Could not update \u2014 please try again.");

CommittedStreamRef stream(Json extra = Json::object(), const char* id = "str-1")
{
    Json json{{"id", id}, {"label", "Local food news"}, {"provider", "news"}};
    json.update(extra);
    return *CommittedStreamRef::fromJson(json);
}

// A window whose page holds the row, so that the picker and the failure message have an overlay.
struct RowWindow {
    QPointer<SourceCadenceRow> row;
    std::unique_ptr<OverlayHost> host;
};

RowWindow openRow(CommittedStreamRef ref)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    RowWindow window;
    window.row = new SourceCadenceRow(std::move(ref));
    column->addWidget(window.row);
    column->addStretch(1);
    window.host.reset(openOverlayWindow(page, QSize(520, 420)));
    return window;
}

QList<ToastRecord> toasts()
{
    return ToastLog::entries();
}

} // namespace

class TestStrategySourceCadenceRow final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(QStringLiteral("tok-1"), QStringLiteral("ref-1"), 3600'000);
        ToastLog::clear();
    }
    void cleanup() { m_fixture.tearDown(); }

    void startingCadence_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no cadence: once a day") << QByteArray("{}") << "Once a day";
        QTest::newRow("0: not checking")
            << QByteArray(R"({"cadenceMinutes":0})") << "Not checking right now";
        QTest::newRow("360: a few times a day")
            << QByteArray(R"({"cadenceMinutes":360})") << "A few times a day";
        QTest::newRow("2880: in hours")
            << QByteArray(R"({"cadenceMinutes":2880})") << "Every 48 hours";
    }

    void startingCadence()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, shown);
        SourceCadenceRow row(stream(Json::parse(extra.toStdString())));
        QCOMPARE(row.shownCadence(), shown);
        QCOMPARE(row.shownNotice(), QString());
        QVERIFY(row.trigger()->isTappable());
        QVERIFY(row.trigger()->accessibleName().contains(shown));
    }

    void aSavedPickShowsWhatTheServiceApplied_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<qint64>("picked");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("diagnostic");
        QTest::newRow("the service applies another cadence and says why")
            << Reply::json(Json{{"id", "str-1"},
                                {"cadenceMinutes", 360},
                                {"cadenceAdjustment",
                                 {{"requested", 60},
                                  {"applied", 360},
                                  {"message", "News updates every 6 hours at most."}}}})
            << qint64(60) << "A few times a day"
            << "News updates every 6 hours at most." << false;
        QTest::newRow("a reply without cadenceMinutes reads as hourly")
            << Reply::json(Json::object()) << qint64(15) << "Hourly"
            << "" << false;
        QTest::newRow("a reply that is not an object keeps the pick")
            << Reply::bytes("done") << qint64(15) << "Every 15 minutes"
            << "" << true;
    }

    void aSavedPickShowsWhatTheServiceApplied()
    {
        QFETCH(Reply, reply);
        QFETCH(qint64, picked);
        QFETCH(QString, shown);
        QFETCH(QString, notice);
        QFETCH(bool, diagnostic);
        m_fixture.fake().on("PATCH", kPath, reply);
        RowWindow w = openRow(stream());
        QVERIFY(w.host);
        w.row->pickCadence(picked);
        QVERIFY(w.row->isSaving());
        QTRY_VERIFY_WITH_TIMEOUT(!w.row->isSaving(), 3000);
        QCOMPARE(w.row->shownCadence(), shown);
        QCOMPARE(w.row->shownNotice(), notice);
        const auto sent = m_fixture.fake().requestsTo("PATCH", kPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QString::fromUtf8(sent.first().body),
                 QStringLiteral(R"({"cadenceMinutes":%1})").arg(picked));
        QCOMPARE(m_fixture.consoleText().contains(
                     QStringLiteral("[SourceCadenceRow] PATCH str-1 returned an unexpected body "
                                    "shape; could not reconcile cadenceMinutes.")),
                 diagnostic);
        QVERIFY(toasts().isEmpty());
    }

    void aFailedSaveReturnsToThePreviousCadence_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("500 with the service's message")
            << Reply::json(Json{{"message", "Cadence is locked for this source"}}, 500)
            << "Cadence is locked for this source";
        QTest::newRow("422 without a body") << Reply::empty(422) << kFallback;
        QTest::newRow("connection dropped") << Reply::dropped() << kFallback;
    }

    void aFailedSaveReturnsToThePreviousCadence()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, message);
        m_fixture.fake().on("PATCH", kPath, reply);
        RowWindow w = openRow(stream(Json{{"cadenceMinutes", 360}}));
        QVERIFY(w.host);
        w.row->pickCadence(15);
        QCOMPARE(w.row->cadenceMinutes(), qint64(15));
        QTRY_VERIFY_WITH_TIMEOUT(!w.row->isSaving(), 3000);
        QCOMPARE(w.row->shownCadence(), QStringLiteral("A few times a day"));
        QVERIFY(w.row->trigger()->isTappable());
        QTRY_VERIFY_WITH_TIMEOUT(!toasts().isEmpty(), 1000);
        const ToastRecord shown = toasts().last();
        QCOMPARE(shown.title, message);
        QCOMPARE(shown.duration, std::chrono::milliseconds(3000));
        QCOMPARE(shown.variant, ToastVariant::error);
        // It can be picked again at once.
        m_fixture.fake().on("PATCH", kPath, Reply::json(Json{{"cadenceMinutes", 15}}));
        w.row->pickCadence(15);
        QTRY_VERIFY_WITH_TIMEOUT(!w.row->isSaving(), 3000);
        QCOMPARE(w.row->shownCadence(), QStringLiteral("Every 15 minutes"));
    }

    void whileSavingTheTriggerShowsARingAndIgnoresTaps()
    {
        m_fixture.fake().on(
            "PATCH", kPath,
            Reply::json(Json{{"cadenceMinutes", 60}}).withDelay(std::chrono::milliseconds(400)));
        RowWindow w = openRow(stream());
        QVERIFY(w.host);
        w.row->pickCadence(60);
        auto* spinner = w.row->findChild<IndeterminateSpinner*>();
        QVERIFY(spinner && spinner->isVisible());
        QCOMPARE(w.row->shownCadence(), QString());
        QVERIFY(!w.row->trigger()->isTappable());
        QTest::mouseClick(w.row->trigger(), Qt::LeftButton);
        QVERIFY(w.host->findChildren<ElegantPopupMenu*>().isEmpty());
        // A second pick while saving is dropped.
        w.row->pickCadence(15);
        QCOMPARE(w.row->cadenceMinutes(), qint64(60));
        QTRY_VERIFY_WITH_TIMEOUT(!w.row->isSaving(), 3000);
        QVERIFY(!spinner->isVisible());
        QCOMPARE(w.row->shownCadence(), QStringLiteral("Hourly"));
        QCOMPARE(m_fixture.fake().count("PATCH", kPath), 1);
    }

    void pickingTheCurrentCadenceSendsNothingAndDropsTheNotice()
    {
        m_fixture.fake().on(
            "PATCH", kPath,
            Reply::json(Json{{"cadenceMinutes", 360},
                             {"cadenceAdjustment", {{"message", "6 hours at most."}}}}));
        RowWindow w = openRow(stream());
        QVERIFY(w.host);
        w.row->pickCadence(1440);
        QVERIFY(!w.row->isSaving());
        QCOMPARE(m_fixture.fake().count("PATCH", kPath), 0);
        w.row->pickCadence(60);
        QTRY_VERIFY_WITH_TIMEOUT(!w.row->isSaving(), 3000);
        QCOMPARE(w.row->shownNotice(), QStringLiteral("6 hours at most."));
        w.row->pickCadence(360);
        QCOMPARE(w.row->shownNotice(), QString());
        QVERIFY(!w.row->adjustment());
        QCOMPARE(m_fixture.fake().count("PATCH", kPath), 1);
    }

    void thePickerOffersTheFourChoices()
    {
        m_fixture.fake().on("PATCH", kPath, Reply::json(Json{{"cadenceMinutes", 15}}));
        RowWindow w = openRow(stream(Json{{"cadenceMinutes", 60}}));
        QVERIFY(w.host);
        QTest::mouseClick(w.row->trigger(), Qt::LeftButton);
        ElegantPopupMenu* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = w.host->findChild<ElegantPopupMenu*>()) != nullptr, 1000);
        QStringList labels;
        QStringList selected;
        for (const ElegantPopupItem& item : menu->items()) {
            labels.append(item.label);
            QCOMPARE(item.icon, std::optional<AppIcon>(AppIcons::clock));
            if (item.selected) {
                selected.append(item.label);
            }
        }
        QCOMPARE(labels,
                 (QStringList{"Every 15 minutes", "Hourly", "A few times a day", "Once a day"}));
        QCOMPARE(selected, QStringList{"Hourly"});
        auto* header = menu->findChild<QWidget*>(QStringLiteral("sourceCadencePickerHeader"));
        QVERIFY(header);
        QTest::mouseClick(menu->rowWidget(0), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("PATCH", kPath), 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!w.row->isSaving(), 3000);
        QCOMPARE(w.row->shownCadence(), QStringLiteral("Every 15 minutes"));
    }

    void theStreamIdIsOneEncodedSegment()
    {
        const QString encoded = QStringLiteral("/bios/input-streams/a%2Fb%20c");
        m_fixture.fake().on("PATCH", encoded, Reply::json(Json{{"cadenceMinutes", 15}}));
        RowWindow w = openRow(stream(Json::object(), "a/b c"));
        QVERIFY(w.host);
        w.row->pickCadence(15);
        QTRY_VERIFY_WITH_TIMEOUT(!w.row->isSaving(), 3000);
        QCOMPARE(m_fixture.fake().count("PATCH", encoded), 1);
        QCOMPARE(w.row->shownCadence(), QStringLiteral("Every 15 minutes"));
    }

    void aRowClosedWhileSavingIsLeftAlone()
    {
        m_fixture.fake().on(
            "PATCH", kPath,
            Reply::json(Json{{"message", "no"}}, 500).withDelay(std::chrono::milliseconds(200)));
        RowWindow w = openRow(stream());
        QVERIFY(w.host);
        w.row->pickCadence(60);
        delete w.row.data();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("PATCH", kPath), 1, 3000);
        // The shared client reports the error before the row's step would resume.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_fixture.consoleText().contains(QStringLiteral("[DioClient] ERROR 500")), 3000);
        QCoreApplication::processEvents();
        QVERIFY(toasts().isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestStrategySourceCadenceRow);
#include "tst_strategy_source_cadence_row.moc"
