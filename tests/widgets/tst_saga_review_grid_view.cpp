#include "state/chat_test_support.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "widgets/settle_wait.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/saga_review_grid_artifact.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "widgets/artifact_panel/artifact_panel_view.h"
#include "widgets/artifact_panel/formats/saga_review_grid_view.h"

#include <QTest>

#include <memory>

using namespace ChatTestSupport;
using Reply = FakeService::Reply;

namespace {

const QString kViewReview = QStringLiteral("/broadcast/saga/s1/review");

// `ready` pending rows p0…, then `flagged` flagged rows f0… and `executing` rows e0….
Json viewRows(int ready, int flagged = 0, int executing = 0)
{
    Json rows = Json::array();
    for (int i = 0; i < ready; ++i) {
        rows.push_back({{"postId", "p" + std::to_string(i)},
                        {"target", {{"name", "Person " + std::to_string(i)}}},
                        {"variables", {{"first_name", "Ana"}, {"city", "Oslo"}}},
                        {"content", {{"text", "Hi Ana, see you in Oslo."}}}});
    }
    for (int i = 0; i < flagged; ++i) {
        rows.push_back({{"postId", "f" + std::to_string(i)},
                        {"target", {{"name", "Flagged"}, {"handle", "@flag"}}},
                        {"flags", {{{"code", "OPT_OUT"}, {"message", "Asked not to be called"}}}}});
    }
    for (int i = 0; i < executing; ++i) {
        rows.push_back({{"postId", "e" + std::to_string(i)},
                        {"status", "EXECUTING"},
                        {"target", {{"name", "Busy"}, {"phone", "+47 1234"}}}});
    }
    return rows;
}

Reply viewSheet(const Json& sections, const char* status = "AWAITING_REVIEW", int total = 3,
                int released = 0)
{
    return Reply::json(Json{
        {"status", "success"},
        {"data",
         {{"saga",
           {{"id", "s1"}, {"status", status}, {"totalPosts", total}, {"releasedCount", released}}},
          {"sections", sections}}}});
}

Json viewSection(const char* channel, Json rows, Json header = Json())
{
    Json section{{"channel", channel}, {"mode", "batch"}, {"rows", std::move(rows)}};
    if (!header.is_null()) {
        section["header"] = std::move(header);
    }
    return section;
}

template <class T> T* viewNamed(QWidget* root, const QString& name)
{
    for (T* widget : root->findChildren<T*>(name)) {
        if (widget->isVisibleTo(root)) {
            return widget;
        }
    }
    return nullptr;
}

QWidget* viewCheckbox(QWidget* root, const QString& who)
{
    for (QWidget* box : root->findChildren<QWidget*>(QStringLiteral("sagaRowCheckbox"))) {
        if (box->accessibleName() == QStringLiteral("Choose ") + who) {
            return box;
        }
    }
    return nullptr;
}

QWidget* viewDialogButton(OverlayHost* host, const char* name)
{
    ElegantDialogSurface* surface = host->findChild<ElegantDialogSurface*>();
    return surface ? surface->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

class TestSagaReviewGridView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void texts_data();
    void texts();
    void bannerFromTwentyOneReadyRows_data();
    void bannerFromTwentyOneReadyRows();
    void flaggedAndExecutingRowsCannotBeChosen();
    void sendTheRestConfirmsThenAnswersOnce_data();
    void sendTheRestConfirmsThenAnswersOnce();
    void cancelledConfirmSendsNothing();
    void unchangedPollKeepsTypedText();
    void gallery_data();
    void gallery();

private:
    // A grid of saga s1 opened from conversation c-1 for the interrupt, shown in a window.
    SagaReviewGridView* openView(const Reply& sheet, const QString& interruptId = "int-1");

    Env m_env;
    std::shared_ptr<SagaReviewGridArtifact> m_grid;
    std::unique_ptr<OverlayHost> m_host;
};

void TestSagaReviewGridView::init()
{
    QVERIFY(m_env.setUp());
    ToastLog::clear();
    m_env.fake().on("GET", QStringLiteral("/conversation/c-1/run-status"),
                    Reply::json(Json{{"data", {{"active", false}}}}));
    m_env.fake().on("POST", QStringLiteral("/conversation/respond"), streamOf({}));
    SagaReviewGridView::setChatLookup([this](const QString& id) -> ChatController* {
        return m_env.chat && m_env.chat->conversationId() == id ? m_env.chat.get() : nullptr;
    });
}

void TestSagaReviewGridView::cleanup()
{
    m_host.reset();
    m_grid.reset();
    SagaReviewGridView::setChatLookup({});
    // What the view and grid left behind (deferred deletions, posted work) goes before the
    // service does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    m_env.tearDown();
}

SagaReviewGridView* TestSagaReviewGridView::openView(const Reply& sheet, const QString& interruptId)
{
    m_env.fake().on("GET", kViewReview, sheet);
    m_grid = std::make_shared<SagaReviewGridArtifact>(interruptId, QStringLiteral("s1"));
    auto* view = new SagaReviewGridView(m_grid, QStringLiteral("c-1"));
    m_host.reset(openOverlayWindow(view, QSize(560, 760)));
    if (!m_host) {
        return nullptr;
    }
    const bool shown =
        QTest::qWaitFor([view] { return view->body() == SagaReviewGridView::Body::sheet; }, 5000);
    return shown ? view : nullptr;
}

void TestSagaReviewGridView::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    using V = SagaReviewGridView;
    QTest::newRow("one item, none flagged") << V::summaryLine(1, 0) << "1 item ready to send";
    QTest::newRow("one flagged") << V::summaryLine(12, 1)
                                 << "12 items \u2014 1 needs a fix before it can go out";
    QTest::newRow("two flagged") << V::summaryLine(12, 2)
                                 << "12 items \u2014 2 need a fix before they can go out";
    QTest::newRow("voice in capitals") << V::channelLabel("VOICE") << "Calls";
    QTest::newRow("x") << V::channelLabel("x") << "Posts on X";
    QTest::newRow("other channel") << V::channelLabel("sms") << "Sms";
    QTest::newRow("empty channel") << V::channelLabel("") << "Items";
    QTest::newRow("pending has no chip") << V::statusLabel("PENDING") << "";
    QTest::newRow("failed") << V::statusLabel("FAILED") << "Didn't go through";
    QTest::newRow("transcript, no outcome")
        << V::resultSummary(JsonObject(Json{{"transcript", "Hello"}})) << "Call completed";
    QTest::newRow("empty result") << V::resultSummary(JsonObject(Json::object())) << "Delivered";
    const auto row = SagaReviewRow::fromJson(
        Json{{"postId", "p"},
             {"variables", {{"a", "1"}, {"b", 2}, {"c", nullptr}, {"d", "4"}, {"e", "5"}}}});
    QTest::newRow("first three variables") << V::subtitle(*row) << "a: 1 \u00B7 b: 2 \u00B7 c: ";
    const auto plain =
        SagaReviewRow::fromJson(Json{{"postId", "p"}, {"content", {{"text", "Hi"}}}});
    QTest::newRow("content text without variables") << V::subtitle(*plain) << "Hi";
}

void TestSagaReviewGridView::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestSagaReviewGridView::bannerFromTwentyOneReadyRows_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<int>("ready");
    QTest::addColumn<QString>("button");
    QTest::newRow("20 ready: no banner") << "voice" << 20 << "";
    QTest::newRow("21 ready voice in capitals") << "VOICE" << 21 << "Send 5 calls first";
    QTest::newRow("21 ready emails") << "email" << 21 << "Send 5 items first";
}

void TestSagaReviewGridView::bannerFromTwentyOneReadyRows()
{
    QFETCH(QString, channel);
    QFETCH(int, ready);
    QFETCH(QString, button);
    // Flagged rows do not count towards the batch.
    SagaReviewGridView* view = openView(
        viewSheet(Json::array({viewSection(channel.toUtf8().constData(), viewRows(ready, 3))})));
    QVERIFY(view);
    auto* banner = viewNamed<QWidget>(view, QStringLiteral("sagaCanaryBanner"));
    QCOMPARE(banner != nullptr, !button.isEmpty());
    if (!banner) {
        return;
    }
    auto* send = banner->findChild<TextActionButton*>(QStringLiteral("sagaCanarySend"));
    QCOMPARE(send->accessibleName(), button);
    m_env.fake().on("POST", QStringLiteral("/broadcast/saga/s1/release"),
                    Reply::json(Json::object()));
    QTest::mouseClick(send, Qt::LeftButton);
    QTRY_VERIFY(shownToastTitles().contains(channel == u"email"
                                                ? QStringLiteral("Sent the first 5")
                                                : QStringLiteral("Sent the first 5 calls")));
    const auto releases =
        m_env.fake().requestsTo("POST", QStringLiteral("/broadcast/saga/s1/release"));
    QCOMPARE(releases.size(), 1);
    QCOMPARE(releases[0].body, QByteArray(R"({"scope":"all-unflagged","canaryCount":5})"));
    // The first batch does not answer the chat.
    QVERIFY(m_env.fake().requestsTo("POST", QStringLiteral("/conversation/respond")).isEmpty());
}

void TestSagaReviewGridView::flaggedAndExecutingRowsCannotBeChosen()
{
    SagaReviewGridView* view =
        openView(viewSheet(Json::array({viewSection("voice", viewRows(1, 1, 1))})));
    QVERIFY(view);
    QWidget* flagged = viewCheckbox(view, QStringLiteral("@flag"));
    QWidget* busy = viewCheckbox(view, QStringLiteral("Busy"));
    QWidget* ready = viewCheckbox(view, QStringLiteral("Person 0"));
    QVERIFY(flagged && busy && ready);
    QVERIFY(!flagged->isEnabled());
    QVERIFY(!busy->isEnabled());
    QTest::mouseClick(flagged, Qt::LeftButton);
    QTest::mouseClick(busy, Qt::LeftButton);
    QTest::mouseClick(ready, Qt::LeftButton);
    QCOMPARE(m_grid->selectedPostIds(), QStringList({"p0"}));
    QTRY_VERIFY(viewNamed<PrimaryButton>(view, QStringLiteral("sagaSendSelected")));
    QCOMPARE(viewNamed<PrimaryButton>(view, QStringLiteral("sagaSendSelected"))->text(),
             QStringLiteral("Send 1"));
    QVERIFY(view->findChild<QWidget*>(QStringLiteral("sagaRowFlag")));
}

void TestSagaReviewGridView::sendTheRestConfirmsThenAnswersOnce_data()
{
    QTest::addColumn<QString>("interruptId");
    QTest::addColumn<bool>("refused");
    QTest::newRow("answers the interrupt") << "int-1" << false;
    QTest::newRow("an empty interrupt id answers nothing") << "" << false;
    QTest::newRow("a refused answer is not shown as done") << "int-1" << true;
}

void TestSagaReviewGridView::sendTheRestConfirmsThenAnswersOnce()
{
    QFETCH(QString, interruptId);
    QFETCH(bool, refused);
    const Json interrupt{{"id", "m-1"},
                         {"conversationId", "c-1"},
                         {"content", "Review the batch"},
                         {"direction", "INBOUND"},
                         {"messageType", "interrupt"},
                         {"metadata",
                          {{"type", "interrupt"},
                           {"interruptStatus", "PENDING"},
                           {"payloadKind", "broadcast-batch-approval-v1"},
                           {"payload", {{"sagaId", "s1"}, {"title", "Spring"}}},
                           {"interruptId", "int-1"}}},
                         {"createdAt", "2024-01-01T00:00:00Z"},
                         {"interruptId", "int-1"}};
    m_env.openConversation(Json::array({interrupt}));
    SagaReviewGridView* view =
        openView(viewSheet(Json::array({viewSection("voice", viewRows(2))})), interruptId);
    QVERIFY(view);
    m_env.fake().on("POST", QStringLiteral("/broadcast/saga/s1/release"),
                    Reply::json(Json::object()));
    if (refused) {
        m_env.fake().on("POST", QStringLiteral("/conversation/respond"),
                        Reply::json(Json{{"error", "busy"}}, 409));
    }

    QTest::mouseClick(viewNamed<PrimaryButton>(view, QStringLiteral("sagaSendRest")),
                      Qt::LeftButton);
    QWidget* confirm = nullptr;
    QTRY_VERIFY((confirm = viewDialogButton(m_host.get(), "dialogConfirm")));
    // Nothing goes out before the confirmation.
    QVERIFY(
        m_env.fake().requestsTo("POST", QStringLiteral("/broadcast/saga/s1/release")).isEmpty());
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Sending the rest now")),
                             5000);
    QTRY_VERIFY(!view->isBusy());

    const auto releases =
        m_env.fake().requestsTo("POST", QStringLiteral("/broadcast/saga/s1/release"));
    QCOMPARE(releases.size(), 1);
    QCOMPARE(releases[0].body, QByteArray(R"({"scope":"remainder"})"));
    const auto answers = m_env.fake().requestsTo("POST", QStringLiteral("/conversation/respond"));
    if (interruptId.isEmpty()) {
        QVERIFY(answers.isEmpty());
        return;
    }
    QCOMPARE(answers.size(), 1);
    if (refused) {
        QCOMPARE(ToastLog::entries().last().variant, ToastVariant::warning);
        return;
    }
    const Json body = answers[0].json();
    QCOMPARE(QString::fromStdString(body.at("command").get<std::string>()),
             QStringLiteral("HITL_ACTION::APPROVE"));
    QCOMPARE(QString::fromStdString(body.at("interruptId").get<std::string>()),
             QStringLiteral("int-1"));
    QCOMPARE(QString::fromStdString(body.at("resumeEvent").dump()),
             QStringLiteral(R"({"kind":"release-broadcast-v1","proposalId":"int-1",)"
                            R"("sagaId":"s1","scope":"remainder"})"));
    QCOMPARE(ToastLog::entries().last().variant, ToastVariant::success);
}

void TestSagaReviewGridView::cancelledConfirmSendsNothing()
{
    SagaReviewGridView* view =
        openView(viewSheet(Json::array({viewSection("voice", viewRows(2))})));
    QVERIFY(view);
    QTest::mouseClick(viewNamed<TextActionButton>(view, QStringLiteral("sagaHoldRest")),
                      Qt::LeftButton);
    QWidget* cancel = nullptr;
    QTRY_VERIFY((cancel = viewDialogButton(m_host.get(), "dialogCancel")));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(!m_host->findChild<ElegantDialogSurface*>());
    // Nothing to wait on for a request that must not go out: one the cancel started would reach
    // the local service well within the window.
    QTest::qWait(50);
    QVERIFY(!view->isBusy());
    QVERIFY(m_env.fake().requestsTo("POST", QStringLiteral("/broadcast/saga/s1/cancel")).isEmpty());
    QVERIFY(m_env.fake().requestsTo("POST", QStringLiteral("/conversation/respond")).isEmpty());
}

void TestSagaReviewGridView::unchangedPollKeepsTypedText()
{
    SagaReviewGridView* view =
        openView(viewSheet(Json::array({viewSection("email", viewRows(2))})));
    QVERIFY(view);
    QTest::mouseClick(viewNamed<TextActionButton>(view, QStringLiteral("sagaRowExpand")),
                      Qt::LeftButton);
    ElegantTextField* field = nullptr;
    QTRY_VERIFY((field = viewNamed<ElegantTextField>(view, QStringLiteral("sagaRowVariable"))));
    field->setText(QStringLiteral("Typed"));
    const int builds = view->rowBuilds();
    TestAwait::awaitTask(m_grid->refresh(true));
    SettleWait::handlePending(view);
    QCOMPARE(view->rowBuilds(), builds);
    QCOMPARE(field->text(), QStringLiteral("Typed"));
    // New values for the row replace the controls and the typed text.
    Json rows = viewRows(2);
    rows[0]["variables"]["first_name"] = "Bea";
    m_env.fake().on("GET", kViewReview, viewSheet(Json::array({viewSection("email", rows)})));
    TestAwait::awaitTask(m_grid->refresh(true));
    QTRY_COMPARE(view->rowBuilds(), builds + 1);
}

void TestSagaReviewGridView::gallery_data()
{
    Gallery::addLookRows();
}

void TestSagaReviewGridView::gallery()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const QString tag = Gallery::tag(dark, zoom);
    // Loading: a read that does not answer while the picture is taken.
    {
        m_env.fake().on("GET", kViewReview, Reply::hanging());
        auto grid =
            std::make_shared<SagaReviewGridArtifact>(QStringLiteral("int-1"), QStringLiteral("s1"));
        auto* root = new Gallery::Backdrop;
        auto* view = new SagaReviewGridView(grid, QStringLiteral("c-1"), root);
        Gallery::applyLook(root, dark, zoom);
        view->setGeometry(0, 0, 528, 640);
        QVERIFY(!Gallery::save(root, QStringLiteral("saga_review_loading_") + tag, {528, 640})
                     .isEmpty());
        delete root;
    }
    Json voiceRows = viewRows(21, 1, 1);
    voiceRows[22]["status"] = "COMPLETED";
    voiceRows[22]["result"] = {{"callOutcome", "Left a voicemail"}, {"transcript", "Hello…"}};
    const Json brief{{"brief",
                      {{"persona", "Warm and brief, like a neighbour."},
                       {"goal", "Invite them to the spring open day."},
                       {"guardrails", {"Never ask for money", "Stop when asked"}}}}};
    const Json script{{"script", "Hi {{ first_name }}, the open day in {{city}} is on Saturday."}};
    m_env.fake().on("GET", kViewReview,
                    viewSheet(Json::array({viewSection("email", viewRows(2, 1), script),
                                           viewSection("voice", voiceRows, brief)}),
                              "AWAITING_REVIEW", 29, 1));
    auto grid =
        std::make_shared<SagaReviewGridArtifact>(QStringLiteral("int-1"), QStringLiteral("s1"));
    QTRY_VERIFY(grid->response());
    grid->toggleSelected(QStringLiteral("p1"));
    auto* root = new Gallery::Backdrop;
    auto* view = new SagaReviewGridView(grid, QStringLiteral("c-1"), root);
    Gallery::applyLook(root, dark, zoom);
    view->setGeometry(0, 0, 560, 1400);
    QVERIFY(SettleWait::finished(root));
    QVERIFY(!Gallery::save(root, QStringLiteral("saga_review_rows_") + tag, {560, 1400}).isEmpty());
    delete root;
}

KELD_TEST(TestSagaReviewGridView);
#include "tst_saga_review_grid_view.moc"
