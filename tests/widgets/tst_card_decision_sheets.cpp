#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/ink_tap_surface.h"
#include "widgets/home_v2/memory_review_sheet.h"
#include "widgets/home_v2/tracking_health_sheet.h"
#include "widgets/home_v2/widget_tile.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using Reply = FakeService::Reply;
using namespace std::chrono_literals;

namespace {
namespace DecisionSheetTest {

constexpr int kWaitMs = 4000;

HomeWidget cardWith(const ordered_json& metadata)
{
    HomeWidget::Fields fields;
    fields.id = QStringLiteral("memory_inbox");
    fields.title = QStringLiteral("Worth keeping");
    fields.color = 0xFFD97548u;
    fields.metadata = std::make_shared<const ordered_json>(metadata);
    return HomeWidget(std::move(fields));
}

// Clicks the button as a pointer would.
void press(QWidget* button)
{
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void typeInto(ElegantTextField* field, const QString& text)
{
    auto* editor = qobject_cast<QPlainTextEdit*>(field->editor());
    QVERIFY(editor);
    editor->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(editor, Qt::Key_Delete);
    } else {
        editor->insertPlainText(text);
    }
}

// Runs a sheet task to its end in the background; `result` is set when it ends.
template <typename T> struct Running {
    std::optional<std::optional<T>> result;
    QCoro::Task<void> task;
};

} // namespace DecisionSheetTest
} // namespace

class TestCardDecisionSheets final : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<OverlayHost> m_host;

    FakeService& fake() { return m_service->fake; }

    QWidget* stage(QSize size = QSize(700, 800))
    {
        auto* page = new QWidget;
        m_host.reset(openOverlayWindow(page, size));
        return page;
    }

    template <typename S> S* waitForSheet()
    {
        S* sheet = nullptr;
        static_cast<void>(QTest::qWaitFor([&] {
            sheet = m_host->findChild<S*>();
            return sheet && sheet->isVisible();
        }));
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    // Waits until no sheet of type S is left in the window: its route has ended (the awaiting
    // caller has its answer) and its surface has gone.
    template <typename S> [[nodiscard]] bool waitForSheetGone()
    {
        return QTest::qWaitFor([this] { return !m_host->findChild<S*>(); });
    }

    // Opens "Keep this?" and hands back the sheet; the decision lands in `out`.
    MemoryReviewSheet* openMemory(std::optional<std::optional<MemoryReviewResult>>& out,
                                  const QString& content = QStringLiteral("Ships on Fridays"),
                                  std::optional<QString> subject = std::nullopt)
    {
        QWidget* page = stage();
        [](QWidget* context, QString text, std::optional<QString> name,
           std::optional<std::optional<MemoryReviewResult>>& result) -> QCoro::Task<void> {
            result = co_await showMemoryReviewSheet(context, text, QStringLiteral("pa/7"),
                                                    QStringLiteral("Delivery day"), name,
                                                    HomeCardRequests::overServices());
        }(page, content, std::move(subject), out);
        return waitForSheet<MemoryReviewSheet>();
    }

    TrackingHealthSheet* openTracker(std::optional<std::optional<TrackingHealthDecision>>& out,
                                     const QString& severity, std::optional<QString> lastError = {})
    {
        QWidget* page = stage();
        [](QWidget* context, QString kind, std::optional<QString> error,
           std::optional<std::optional<TrackingHealthDecision>>& result) -> QCoro::Task<void> {
            result = co_await showTrackingHealthSheet(
                context, error, kind, QStringLiteral("st/9"), QStringLiteral("Google reviews"),
                QStringLiteral("Reviews tracker"), HomeCardRequests::overServices());
        }(page, severity, std::move(lastError), out);
        return waitForSheet<TrackingHealthSheet>();
    }

private Q_SLOTS:
    void init()
    {
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        fake().on("POST", QStringLiteral("/pending-actions/*"),
                  Reply::json({{"status", "success"}}));
        fake().on("PATCH", QStringLiteral("/bios/input-streams/*"),
                  Reply::json({{"status", "success"}}));
        fake().on("POST", QStringLiteral("/bios/input-streams/*"),
                  Reply::json({{"status", "success"}}));
    }
    void cleanup()
    {
        m_host.reset();
        m_service.reset();
    }

    // What a keep sends: {} unless the text was edited into something new (trimmed).
    void keepSendsTheTrimmedEditOnly_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancelFirst");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kept unchanged") << false << QString() << false << QStringLiteral("{}");
        QTest::newRow("edited, trimmed")
            << true << QStringLiteral("  Ships on Thursdays \n") << false
            << QStringLiteral(
                   R"({"editedPayload":{"captures":[{"content":"Ships on Thursdays"}]}})");
        QTest::newRow("only blanks around the proposed text")
            << true << QStringLiteral("   Ships on Fridays  ") << false << QStringLiteral("{}");
        QTest::newRow("edited, then cancelled")
            << true << QStringLiteral("Ships on Mondays") << true << QStringLiteral("{}");
    }
    void keepSendsTheTrimmedEditOnly()
    {
        using namespace DecisionSheetTest;
        QFETCH(bool, edit);
        QFETCH(QString, typed);
        QFETCH(bool, cancelFirst);
        QFETCH(QString, expected);
        std::optional<std::optional<MemoryReviewResult>> result;
        MemoryReviewSheet* sheet = openMemory(result);
        QVERIFY(sheet);
        if (edit) {
            press(sheet->button(QStringLiteral("Edit")));
            QVERIFY(sheet->field());
            typeInto(sheet->field(), typed);
            if (cancelFirst) {
                press(sheet->button(QStringLiteral("Cancel")));
                QVERIFY(sheet->button(QStringLiteral("Save")));
            }
        }
        press(sheet->button(edit && !cancelFirst ? QStringLiteral("Save edits")
                                                 : QStringLiteral("Save")));
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), kWaitMs);
        QCOMPARE(*result, std::optional(MemoryReviewResult::approved));
        const auto sent =
            fake().requestsTo("POST", QStringLiteral("/pending-actions/pa%2F7/approve"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QString::fromStdString(sent.first().json().dump()), expected);
    }

    // A blank edit cannot be saved (it would keep the proposed text without saying so); what was
    // typed survives a Cancel.
    void blankEditCannotBeSaved()
    {
        using namespace DecisionSheetTest;
        std::optional<std::optional<MemoryReviewResult>> result;
        MemoryReviewSheet* sheet = openMemory(result);
        QVERIFY(sheet);
        press(sheet->button(QStringLiteral("Edit")));
        typeInto(sheet->field(), QString());
        QVERIFY(!sheet->button(QStringLiteral("Save edits"))->isEnabled());
        typeInto(sheet->field(), QStringLiteral("Kept"));
        QVERIFY(sheet->button(QStringLiteral("Save edits"))->isEnabled());
        press(sheet->button(QStringLiteral("Cancel")));
        press(sheet->button(QStringLiteral("Edit")));
        QCOMPARE(sheet->field()->text(), QStringLiteral("Kept"));
        QVERIFY(fake().requests().isEmpty());
    }

    // Two quick presses send one request; the buttons stay disabled until the reply.
    void doublePressSendsOnce()
    {
        using namespace DecisionSheetTest;
        fake().on("POST", QStringLiteral("/pending-actions/pa%2F7/reject"),
                  Reply::json({{"status", "success"}}).withDelay(200ms));
        std::optional<std::optional<MemoryReviewResult>> result;
        MemoryReviewSheet* sheet = openMemory(result);
        QVERIFY(sheet);
        QWidget* discard = sheet->button(QStringLiteral("Discard"));
        press(discard);
        QVERIFY(sheet->isBusy());
        QVERIFY(!discard->isEnabled());
        QVERIFY(!sheet->button(QStringLiteral("Save"))->isEnabled());
        sheet->discard();
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), kWaitMs);
        QCOMPARE(*result, std::optional(MemoryReviewResult::rejected));
        QCOMPARE(fake().count("POST", QStringLiteral("/pending-actions/pa%2F7/reject")), 1);
        QVERIFY(fake()
                    .requestsTo("POST", QStringLiteral("/pending-actions/pa%2F7/reject"))
                    .first()
                    .body.isEmpty());
    }

    // A refused keep or discard keeps the sheet open with its message; a new attempt clears it.
    void failureKeepsTheSheetOpen_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("message");
        QTest::newRow("keep") << true << QStringLiteral("Could not save — try again?");
        QTest::newRow("discard") << false << QStringLiteral("Could not discard — try again?");
    }
    void failureKeepsTheSheetOpen()
    {
        using namespace DecisionSheetTest;
        QFETCH(bool, keep);
        QFETCH(QString, message);
        const QString path = QStringLiteral("/pending-actions/pa%2F7/") +
                             (keep ? QStringLiteral("approve") : QStringLiteral("reject"));
        fake().on("POST", path,
                  QList<Reply>{Reply::json({{"message", "no"}}, 500),
                               Reply::json({{"status", "success"}}).withDelay(150ms)});
        std::optional<std::optional<MemoryReviewResult>> result;
        MemoryReviewSheet* sheet = openMemory(result);
        QVERIFY(sheet);
        press(sheet->button(keep ? QStringLiteral("Save") : QStringLiteral("Discard")));
        QTRY_COMPARE_WITH_TIMEOUT(sheet->error(), std::optional<QString>(message), kWaitMs);
        QVERIFY(!sheet->isBusy());
        QVERIFY(!result.has_value());
        press(sheet->button(keep ? QStringLiteral("Save") : QStringLiteral("Discard")));
        QVERIFY(!sheet->error());
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), kWaitMs);
    }

    void headerAndContentFallbacks_data()
    {
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("header");
        QTest::newRow("meta content and subject")
            << R"({"content":"Full text","subjectName":"Koramangala"})"
            << "Short"
            << "Full text"
            << "Koramangala · From our chats";
        QTest::newRow("no content: the subtitle") << R"({"subjectName":"  "})"
                                                  << "Short"
                                                  << "Short"
                                                  << "From our chats";
        QTest::newRow("neither: the title") << R"({"content":5})" << QString() << "Title"
                                            << "From our chats";
    }
    void headerAndContentFallbacks()
    {
        QFETCH(QString, meta);
        QFETCH(QString, subtitle);
        QFETCH(QString, content);
        QFETCH(QString, header);
        ordered_json item{
            {"id", "c1"}, {"title", "Title"}, {"meta", ordered_json::parse(meta.toStdString())}};
        if (!subtitle.isEmpty()) {
            item["subtitle"] = subtitle.toStdString();
        }
        const HomeWidgetPreviewItem parsed = HomeWidgetPreviewItem::fromJson(item);
        QCOMPARE(MemoryReviewSheet::contentOf(parsed), content);
        QCOMPARE(MemoryReviewSheet::headerText(MemoryReviewSheet::subjectOf(parsed)), header);
    }

    // A decided capture or tracker row leaves the card at once and the card refreshes; a
    // dismissed sheet leaves the row.
    void decidedRowsLeaveTheCard_data()
    {
        QTest::addColumn<bool>("captures");
        QTest::addColumn<bool>("decide");
        QTest::newRow("capture kept") << true << true;
        QTest::newRow("capture sheet dismissed") << true << false;
        QTest::newRow("tracker acknowledged") << false << true;
        QTest::newRow("tracker sheet dismissed") << false << false;
    }
    void decidedRowsLeaveTheCard()
    {
        using namespace DecisionSheetTest;
        QFETCH(bool, captures);
        QFETCH(bool, decide);
        const ordered_json rows = ordered_json::array(
            {{{"id", "r1"}, {"title", "First"}}, {{"id", "r2"}, {"title", "Second"}}});
        ordered_json metadata{
            {"supportedSizes", {"small", "medium", "large"}},
            {"previewItems", ordered_json::array({{{"id", "p1"}, {"title", "Orders"}}})}};
        metadata[captures ? "pendingMemoryCaptures" : "trackingHealth"] = rows;
        int refreshed = 0;
        WidgetTile::Params params;
        params.card = cardWith(metadata);
        params.size = WidgetTileSize::large;
        params.onRefresh = [&refreshed] { ++refreshed; };
        params.requests = HomeCardRequests::overServices();
        auto* tile = new WidgetTile(params);
        m_host.reset(openOverlayWindow(tile, QSize(600, 800)));
        QVERIFY(m_host);
        const QString prefix =
            captures ? QStringLiteral("memory-review-") : QStringLiteral("tracking-health-");
        QWidget* row = tile->findChild<QWidget*>(prefix + QStringLiteral("r1"));
        QVERIFY(row);
        auto* tap = row->findChild<InkTapSurface*>();
        QVERIFY(tap);
        QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
        if (captures) {
            auto* sheet = waitForSheet<MemoryReviewSheet>();
            QVERIFY(sheet);
            if (decide) {
                press(sheet->button(QStringLiteral("Save")));
            } else {
                QTest::keyClick(sheet, Qt::Key_Escape);
            }
        } else {
            auto* sheet = waitForSheet<TrackingHealthSheet>();
            QVERIFY(sheet);
            QVERIFY(!sheet->isBroken());
            if (decide) {
                press(sheet->button(QStringLiteral("Yes, expected")));
            } else {
                QTest::keyClick(sheet, Qt::Key_Escape);
            }
        }
        if (decide) {
            QTRY_COMPARE_WITH_TIMEOUT(refreshed, 1, kWaitMs);
            QVERIFY(!tile->findChild<QWidget*>(prefix + QStringLiteral("r1")));
            QVERIFY(tile->findChild<QWidget*>(prefix + QStringLiteral("r2")));
        } else {
            QVERIFY(captures ? waitForSheetGone<MemoryReviewSheet>()
                             : waitForSheetGone<TrackingHealthSheet>());
            QCOMPARE(refreshed, 0);
            QVERIFY(tile->findChild<QWidget*>(prefix + QStringLiteral("r1")));
        }
        // Acknowledging sends nothing.
        if (!captures) {
            QVERIFY(fake().requests().isEmpty());
        }
    }

    // "broken" exactly opens the broken variant; anything else the quiet one.
    void severityPicksTheVariant_data()
    {
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QStringList>("buttons");
        const QStringList broken{"Looks broken — fix it", "Pause this tracker", "Dismiss for now"};
        const QStringList quiet{"Yes, expected", "Looks broken — fix it", "Pause this tracker"};
        QTest::newRow("broken") << "broken" << broken;
        QTest::newRow("Broken is not broken") << "Broken" << quiet;
        QTest::newRow("quiet") << "quiet" << quiet;
    }
    void severityPicksTheVariant()
    {
        QFETCH(QString, severity);
        QFETCH(QStringList, buttons);
        std::optional<std::optional<TrackingHealthDecision>> result;
        TrackingHealthSheet* sheet = openTracker(result, severity, QStringLiteral("   "));
        QVERIFY(sheet);
        QStringList names;
        for (QAbstractButton* button : sheet->buttons()) {
            names.append(button->accessibleName());
        }
        QCOMPARE(names, buttons);
        QVERIFY(!sheet->showsLastError());
        const HomeWidgetPreviewItem item =
            HomeWidgetPreviewItem::fromJson(ordered_json{{"id", "s"}, {"title", "T"}});
        QCOMPARE(TrackingHealthSheet::trackerOf(item).severity, QStringLiteral("quiet"));
        QCOMPARE(TrackingHealthSheet::trackerOf(item).subtitle, QString());
    }

    // Pause PATCHes {"status":"PAUSED"} once however often it is pressed; report POSTs without a
    // body; a refusal keeps the sheet open with its message.
    void pauseAndReportSendOnce()
    {
        using namespace DecisionSheetTest;
        fake().on("PATCH", QStringLiteral("/bios/input-streams/st%2F9"),
                  Reply::json({{"status", "success"}}).withDelay(200ms));
        fake().on("POST", QStringLiteral("/bios/input-streams/st%2F9/report-broken"),
                  Reply::empty(500));
        std::optional<std::optional<TrackingHealthDecision>> result;
        TrackingHealthSheet* sheet =
            openTracker(result, QStringLiteral("broken"), QStringLiteral("HTTP 403"));
        QVERIFY(sheet);
        QVERIFY(sheet->showsLastError());
        press(sheet->button(QStringLiteral("Looks broken — fix it")));
        QTRY_COMPARE_WITH_TIMEOUT(
            sheet->error(),
            std::optional<QString>(QStringLiteral("I couldn't send the report — try again?")),
            kWaitMs);
        QVERIFY(fake()
                    .requestsTo("POST", QStringLiteral("/bios/input-streams/st%2F9/report-broken"))
                    .first()
                    .body.isEmpty());
        press(sheet->button(QStringLiteral("Pause this tracker")));
        QVERIFY(!sheet->error());
        QVERIFY(!sheet->button(QStringLiteral("Pause this tracker"))->isEnabled());
        sheet->pause();
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), kWaitMs);
        QCOMPARE(*result, std::optional(TrackingHealthDecision::paused));
        const auto patches =
            fake().requestsTo("PATCH", QStringLiteral("/bios/input-streams/st%2F9"));
        QCOMPARE(patches.size(), 1);
        QCOMPARE(QString::fromStdString(patches.first().json().dump()),
                 QStringLiteral(R"({"status":"PAUSED"})"));
    }

    void gallery_data() { Gallery::addLookRows(); }
    void gallery()
    {
        using namespace DecisionSheetTest;
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        {
            std::optional<std::optional<MemoryReviewResult>> result;
            MemoryReviewSheet* sheet =
                openMemory(result, QStringLiteral("The bakery ships on Fridays."),
                           QStringLiteral("Koramangala"));
            QVERIFY(sheet);
            Gallery::applyLook(m_host.get(), dark, zoom);
            QVERIFY(SettleWait::finished(m_host.get()));
            QVERIFY(QFileInfo(Gallery::save(m_host.get(),
                                            QStringLiteral("memory_review_sheet_") +
                                                Gallery::tag(dark, zoom),
                                            QSize(700, 800)))
                        .exists());
            press(sheet->button(QStringLiteral("Edit")));
            QVERIFY(SettleWait::finished(m_host.get()));
            QVERIFY(QFileInfo(Gallery::save(m_host.get(),
                                            QStringLiteral("memory_review_sheet_edit_") +
                                                Gallery::tag(dark, zoom),
                                            QSize(700, 800)))
                        .exists());
        }
        {
            // A card carrying both sections.
            ordered_json metadata{
                {"supportedSizes", {"small", "medium", "large"}},
                {"previewItems",
                 ordered_json::array(
                     {{{"id", "p1"}, {"title", "Takings up 9%"}, {"subtitle", "₹1.1L by 2 pm"}}})},
                {"pendingMemoryCaptures",
                 ordered_json::array({{{"id", "m1"},
                                       {"title", "Delivery day"},
                                       {"subtitle", "Flour arrives on Fridays"}}})},
                {"trackingHealth", ordered_json::array({{{"id", "t1"},
                                                         {"title", "Till exports"},
                                                         {"subtitle", "Failing since Monday"},
                                                         {"meta", {{"severity", "broken"}}}}})}};
            WidgetTile::Params params;
            params.card = cardWith(metadata);
            params.size = WidgetTileSize::large;
            params.requests = HomeCardRequests::overServices();
            auto* tile = new WidgetTile(params);
            m_host.reset(openOverlayWindow(tile, QSize(480, 520)));
            Gallery::applyLook(m_host.get(), dark, zoom);
            QVERIFY(SettleWait::finished(m_host.get()));
            QVERIFY(QFileInfo(Gallery::save(m_host.get(),
                                            QStringLiteral("card_decision_sections_") +
                                                Gallery::tag(dark, zoom),
                                            QSize(480, 520)))
                        .exists());
        }
        std::optional<std::optional<TrackingHealthDecision>> result;
        TrackingHealthSheet* sheet = openTracker(result, QStringLiteral("broken"),
                                                 QStringLiteral("HTTP 403 from the source"));
        QVERIFY(sheet);
        Gallery::applyLook(m_host.get(), dark, zoom);
        QVERIFY(SettleWait::finished(m_host.get()));
        QVERIFY(QFileInfo(Gallery::save(m_host.get(),
                                        QStringLiteral("tracking_health_sheet_") +
                                            Gallery::tag(dark, zoom),
                                        QSize(700, 800)))
                    .exists());
    }
};

KELD_TEST(TestCardDecisionSheets);
#include "tst_card_decision_sheets.moc"
