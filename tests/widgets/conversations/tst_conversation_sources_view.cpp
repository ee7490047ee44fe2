#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "services/tst_dio_client_support.h"

#include "services/rest/pending_actions/pending_action_api_error.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/conversation_data_source.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/shell/conversation_files_icon.h"
#include "theme/ui/toast_log.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/conversations/conversation_view.h"
#include "widgets/conversations/dm_reply_hitl_card.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace ConversationSourcesViewTest {

// A source whose every member the test sets; the approval action fails with `failure` when set.
class ScriptedSource final : public ConversationDataSource {
public:
    QList<ConversationMessage> items;
    QList<HitlInterruptCell> cells;
    bool loading = false;
    std::optional<QString> error;
    std::optional<QString> status;
    int initialLoads = 0;
    int resumes = 0;
    QList<std::pair<QString, HitlAction>> actions;
    std::exception_ptr failure;
    bool hold = false;
    // Actions that have ended (with or without their failure).
    int ended = 0;

    [[nodiscard]] QList<ConversationMessage> messages() const override { return items; }
    [[nodiscard]] QList<HitlInterruptCell> hitlCells() const override { return cells; }
    [[nodiscard]] bool isInitialLoading() const override { return loading; }
    [[nodiscard]] std::optional<QString> errorMessage() const override { return error; }
    [[nodiscard]] std::optional<QString> workflowStatus() const override { return status; }
    QCoro::Task<void> initialLoad() override
    {
        ++initialLoads;
        co_return;
    }
    QCoro::Task<void> handleHitlAction(QString id, HitlAction action) override
    {
        actions.append({id, action});
        if (hold) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(100);
            co_await qCoro(&timer, &QTimer::timeout);
        }
        ++ended;
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    void onAppResumed() override { ++resumes; }
    void dispose() override {}
    void notify() { Q_EMIT changed(); }
};

ConversationMessage message(const QString& id, const QDateTime& at)
{
    return ConversationMessage{id, at, QStringLiteral("Text ") + id, {}, {}};
}

HitlInterruptCell cell(const QString& id, const QDateTime& at, const QString& status,
                       bool withSnapshot = true)
{
    HitlInterruptCell c{id, at, {}};
    if (withSnapshot) {
        c.metadata.snapshot = PendingActionSnapshot::fromJson({{"id", id.toStdString()},
                                                               {"status", status.toStdString()},
                                                               {"payload",
                                                                {{"draftText", "  See you at 5  "},
                                                                 {"contactDisplay", "Ana"},
                                                                 {"platform", "WhatsApp"}}}});
    }
    return c;
}

// The rows' objects in order: the message ids and "cell:<id>" for cells.
QStringList rowsOf(ConversationView* view)
{
    TranscriptView* transcript = view->transcript();
    QStringList rows;
    for (int i = 0; i < transcript->rowCount(); ++i) {
        QWidget* row = transcript->rowView(i);
        if (!row) {
            rows << QStringLiteral("-");
        } else if (auto* card = row->findChild<DmReplyHitlCard*>()) {
            rows << QStringLiteral("cell:") + card->snapshot().id();
        } else {
            rows << row->objectName();
        }
    }
    return rows;
}

ordered_json artifacts(int count)
{
    ordered_json list = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"artifactId", "a" + std::to_string(i)},
                        {"kind", "csv"},
                        {"fileName", "file" + std::to_string(i) + ".csv"},
                        {"downloadUrl", "https://files.example.com/a" + std::to_string(i)}});
    }
    return {{"artifacts", list}};
}

} // namespace ConversationSourcesViewTest

class TestConversationSourcesView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
    }
    void cleanup()
    {
        m_host.reset();
        m_fixture.tearDown();
    }

    void cellsInterleaveAndStatusGoesToTheNewestMessage();
    void statesFollowTheSource();
    void firstLoadOnceAndResumeOnForeground();
    void eachApprovalFailureHasItsToast_data();
    void eachApprovalFailureHasItsToast();
    void aRemovedRowReportsNothing();
    void cardFormsFollowTheStatus_data();
    void cardFormsFollowTheStatus();
    void filesIconListsAndFollowsTheController();
    void filesIconAppliesOnlyTheNewestLoad();
    void filesPopupRowsTakeTheirHeight();
    void aLongFileListScrollsInsideThePopup();

private:
    ConversationView* open(ConversationSourcesViewTest::ScriptedSource& source)
    {
        ConversationViewOptions options;
        options.dataSource = &source;
        options.bubbleBuilder = [](QWidget* parent, const ConversationMessage& m, int, int,
                                   const std::optional<QString>& status) {
            auto* label = new QLabel(
                m.text + (status ? QStringLiteral(" [") + *status + u']' : QString()), parent);
            label->setObjectName(m.id);
            return label;
        };
        auto* view = new ConversationView(std::move(options));
        m_host.reset(openOverlayWindow(view, QSize(800, 2000)));
        view->syncNow();
        return view;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
};

void TestConversationSourcesView::cellsInterleaveAndStatusGoesToTheNewestMessage()
{
    using namespace ConversationSourcesViewTest;
    const QDateTime t(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
    ScriptedSource source;
    source.items = {message("m0", t.addSecs(-60)), message("m1", t)};
    source.cells = {cell("c0", t, "PENDING"), cell("c1", t.addSecs(60), "APPROVED"),
                    cell("c2", t.addSecs(120), "PENDING", false)};
    source.status = QStringLiteral("Thinking");
    ConversationView* view = open(source);
    QCOMPARE(view->state(), ConversationView::State::transcript);
    // A cell sorted after the newest message does not move the status line; a cell without a
    // draft is an empty row.
    QCOMPARE(rowsOf(view), (QStringList{"m0", "m1", "cell:c0", "cell:c1", "-"}));
    QCOMPARE(view->findChild<QLabel*>(QStringLiteral("m1"))->text(),
             QStringLiteral("Text m1 [Thinking]"));
    QCOMPARE(view->findChild<QLabel*>(QStringLiteral("m0"))->text(), QStringLiteral("Text m0"));

    // Only cells: the transcript, not the empty state.
    source.items.clear();
    source.notify();
    view->syncNow();
    QCOMPARE(view->state(), ConversationView::State::transcript);
    QCOMPARE(rowsOf(view).first(), QStringLiteral("cell:c0"));
}

void TestConversationSourcesView::statesFollowTheSource()
{
    using namespace ConversationSourcesViewTest;
    ScriptedSource source;
    source.loading = true;
    source.error = QStringLiteral("Failed to load messages");
    ConversationView* view = open(source);
    // The skeleton wins over an error while loading.
    QCOMPARE(view->state(), ConversationView::State::skeleton);
    source.loading = false;
    source.notify();
    view->syncNow();
    QCOMPARE(view->state(), ConversationView::State::error);
    source.error.reset();
    source.notify();
    view->syncNow();
    QCOMPARE(view->state(), ConversationView::State::empty);
}

void TestConversationSourcesView::firstLoadOnceAndResumeOnForeground()
{
    using namespace ConversationSourcesViewTest;
    ScriptedSource source;
    ConversationView* view = open(source);
    QTRY_COMPARE(source.initialLoads, 1);
    SettleWait::handlePending(view);
    QCOMPARE(source.initialLoads, 1);
    view->onApplicationStateChanged(Qt::ApplicationInactive);
    view->onApplicationStateChanged(Qt::ApplicationActive);
    view->onApplicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(source.resumes, 1);
}

void TestConversationSourcesView::eachApprovalFailureHasItsToast_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("approve");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("template picker") << "requires_template_picker" << true << "Window closed"
                                     << "Send a WhatsApp template to reopen the conversation.";
    QTest::newRow("window closed") << "window_closed" << true << "Window closed"
                                   << "The 24-hour reply window has closed on this thread.";
    QTest::newRow("not pending") << "pa_not_pending" << false << "Window closed"
                                 << "This draft was already handled — refresh to see the latest.";
    QTest::newRow("other outcome") << "boom" << true << "Window closed"
                                   << "Please try again in a moment.";
    QTest::newRow("plain error, approve") << QString() << true << "Could not approve the draft"
                                          << "Please try again in a moment.";
    QTest::newRow("plain error, decline") << QString() << false << "Could not decline the draft"
                                          << "Please try again in a moment.";
}

void TestConversationSourcesView::eachApprovalFailureHasItsToast()
{
    using namespace ConversationSourcesViewTest;
    QFETCH(QString, outcome);
    QFETCH(bool, approve);
    QFETCH(QString, title);
    QFETCH(QString, message);
    ScriptedSource source;
    source.cells = {cell("d1", QDateTime::currentDateTimeUtc(), "PENDING")};
    source.failure = outcome.isEmpty() ? std::make_exception_ptr(std::runtime_error("network"))
                                       : std::make_exception_ptr(PendingActionApiError(
                                             QStringLiteral("Window closed"), outcome, 409));
    ConversationView* view = open(source);
    auto* card = view->findChild<DmReplyHitlCard*>();
    QVERIFY(card);
    QTest::mouseClick(approve ? card->approveButton() : card->declineButton(), Qt::LeftButton);
    QTRY_COMPARE(ToastLog::entries().size(), 1);
    QCOMPARE(source.actions.first().first, QStringLiteral("d1"));
    QCOMPARE(source.actions.first().second, approve ? HitlAction::approve : HitlAction::reject);
    QCOMPARE(ToastLog::entries().first().title, title);
    QCOMPARE(ToastLog::entries().first().message, message);
    QCOMPARE(ToastLog::entries().first().variant, ToastVariant::error);
}

void TestConversationSourcesView::aRemovedRowReportsNothing()
{
    using namespace ConversationSourcesViewTest;
    ScriptedSource source;
    source.cells = {cell("d1", QDateTime::currentDateTimeUtc(), "PENDING")};
    source.failure = std::make_exception_ptr(std::runtime_error("network"));
    source.hold = true;
    ConversationView* view = open(source);
    auto* card = view->findChild<DmReplyHitlCard*>();
    QTest::mouseClick(card->approveButton(), Qt::LeftButton);
    source.cells.clear();
    source.notify();
    view->syncNow();
    QTRY_VERIFY(!view->findChild<DmReplyHitlCard*>());
    // The held action fails after the row has gone; what its end would show comes with it.
    QTRY_COMPARE(source.ended, 1);
    SettleWait::handlePending(view);
    QCOMPARE(ToastLog::entries().size(), 0);
}

void TestConversationSourcesView::cardFormsFollowTheStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<QString>("title");
    QTest::newRow("pending") << "PENDING" << QString() << QString();
    QTest::newRow("approved") << "APPROVED"
                              << "✅"
                              << "Approved — sent to Ana on WhatsApp";
    QTest::newRow("rejected") << "REJECTED"
                              << "—"
                              << "Declined";
    QTest::newRow("expired") << "EXPIRED"
                             << "⏰"
                             << "Expired — window closed";
    QTest::newRow("superseded") << "SUPERSEDED"
                                << "↻"
                                << "Updated by a fresher draft";
    QTest::newRow("lower-case pending is an outcome") << "pending"
                                                      << "ℹ️"
                                                      << "pending";
}

void TestConversationSourcesView::cardFormsFollowTheStatus()
{
    QFETCH(QString, status);
    QFETCH(QString, glyph);
    QFETCH(QString, title);
    int approvals = 0;
    const auto snapshot = PendingActionSnapshot::fromJson({{"id", "d1"},
                                                           {"status", status.toStdString()},
                                                           {"payload",
                                                            {{"draftText", "  See you at 5  "},
                                                             {"contactDisplay", "Ana"},
                                                             {"platform", "WhatsApp"}}}});
    DmReplyHitlCard card(
        snapshot, [&approvals] { ++approvals; }, {}, true);
    card.resize(400, 300);
    card.show();
    QCOMPARE(card.isPendingForm(), status == QStringLiteral("PENDING"));
    QCOMPARE(card.resolvedGlyph(), glyph);
    if (!card.isPendingForm()) {
        // Drawn as an icon where fonts lack the picture, named by the glyph itself.
        auto* shown = card.findChild<QWidget*>(QStringLiteral("outcome-glyph"));
        QVERIFY(shown);
        QCOMPARE(shown->accessibleName(), glyph);
    }
    QCOMPARE(card.resolvedTitle(), title);
    QCOMPARE(card.chipText(), QStringLiteral("Ana · WhatsApp"));
    QVERIFY(card.draftBlock());
    QCOMPARE(card.draftBlock()->accessibleName(), QStringLiteral("See you at 5"));
    if (card.isPendingForm()) {
        // A dimmed card still takes its taps.
        QTest::mouseClick(card.approveButton(), Qt::LeftButton);
        QCOMPARE(approvals, 1);
    } else {
        QVERIFY(!card.draftBlock()->isVisible());
        QTest::mouseClick(card.resolvedHeader(), Qt::LeftButton);
        QVERIFY(card.isExpanded());
        QVERIFY(card.draftBlock()->isVisible());
    }
    // Without contact and channel, and with a blank draft.
    DmReplyHitlCard bare(
        PendingActionSnapshot::fromJson(
            {{"id", "d2"}, {"status", status.toStdString()}, {"payload", {{"draftText", "   "}}}}),
        {}, {});
    QCOMPARE(bare.chipText(), QStringLiteral("this contact · this channel"));
    QVERIFY(!bare.draftBlock());
    bare.setExpanded(true);
    QVERIFY(!bare.isExpanded());
}

void TestConversationSourcesView::filesIconListsAndFollowsTheController()
{
    using namespace ConversationSourcesViewTest;
    const QString path = QStringLiteral("/conversations/c-1/artifacts");
    m_fixture.fake().on("GET", path,
                        FakeService::Reply::json({{"artifacts", ordered_json::array()}}));
    ArtifactPanelController controller;
    auto* icon = new ConversationFilesIcon(QStringLiteral("c-1"), 320, &controller);
    m_host.reset(openOverlayWindow(icon, QSize(600, 600)));
    QTRY_VERIFY(!icon->isLoading());
    // No files: no button, no room.
    QVERIFY(!icon->button()->isVisible());
    QCOMPARE(icon->sizeHint(), QSize(0, 0));

    m_fixture.fake().on("GET", path, FakeService::Reply::json(artifacts(12)));
    controller.bumpConversationArtifactsRefresh(QStringLiteral("other"));
    // Nothing to wait on for a load that must not start: one the bump started would reach the
    // local service well within the window.
    QTest::qWait(50);
    QCOMPARE(m_fixture.fake().count("GET", path), 1);
    controller.bumpConversationArtifactsRefresh(QStringLiteral("c-1"));
    QTRY_COMPARE(icon->files().size(), 12);
    QCOMPARE(icon->badgeText(), QStringLiteral("12"));
    QVERIFY(icon->button()->isVisible());

    icon->openPopup();
    QVERIFY(!icon->popup().isDismissed());
    QTRY_COMPARE(m_host->findChildren<DecoratedTapSurface*>(QStringLiteral("filesPopupRow")).size(),
                 12);
    // A reload while open shows the skeleton, then the new list.
    m_fixture.fake().on("GET", path, FakeService::Reply::json(artifacts(0)).withDelay(150ms));
    controller.bumpConversationArtifactsRefresh(QStringLiteral("c-1"));
    QTRY_COMPARE(m_host->findChildren<QWidget*>(QStringLiteral("filesPopupSkeleton")).size(), 3);
    QTRY_VERIFY(m_host->findChild<QWidget*>(QStringLiteral("filesPopupEmpty")));
    QCOMPARE(m_fixture.fake().count("GET", path), 3);
}

void TestConversationSourcesView::filesIconAppliesOnlyTheNewestLoad()
{
    using namespace ConversationSourcesViewTest;
    const QString path = QStringLiteral("/conversations/c-1/artifacts");
    m_fixture.fake().on(
        "GET", path,
        QList<FakeService::Reply>{FakeService::Reply::json(artifacts(1)),
                                  FakeService::Reply::json(artifacts(5)).withDelay(300ms),
                                  FakeService::Reply::json(artifacts(2))});
    ArtifactPanelController controller;
    auto* icon = new ConversationFilesIcon(QStringLiteral("c-1"), 320, &controller);
    m_host.reset(openOverlayWindow(icon, QSize(600, 600)));
    QTRY_COMPARE(icon->files().size(), 1);
    controller.bumpConversationArtifactsRefresh(QStringLiteral("c-1"));
    QTRY_COMPARE(m_fixture.fake().count("GET", path), 2);
    controller.bumpConversationArtifactsRefresh(QStringLiteral("c-1"));
    QTRY_COMPARE(icon->files().size(), 2);
    // The older load's answer is held for 300 ms; the window outlasts it, so it has come and
    // been set aside.
    QTest::qWait(450);
    QCOMPARE(icon->files().size(), 2);
}

// The popup is a header alone (no item list): each file's row gets the height it asks for.
void TestConversationSourcesView::filesPopupRowsTakeTheirHeight()
{
    using namespace ConversationSourcesViewTest;
    m_fixture.fake().on("GET", QStringLiteral("/conversations/c-1/artifacts"),
                        FakeService::Reply::json(artifacts(2)));
    ArtifactPanelController controller;
    auto* icon = new ConversationFilesIcon(QStringLiteral("c-1"), 320, &controller);
    m_host.reset(openOverlayWindow(icon, QSize(600, 600)));
    QTRY_COMPARE(icon->files().size(), 2);
    icon->openPopup();
    QTRY_COMPARE(m_host->findChildren<DecoratedTapSurface*>(QStringLiteral("filesPopupRow")).size(),
                 2);
    auto* menu = m_host->findChild<ElegantPopupMenu*>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (const DecoratedTapSurface* row :
         m_host->findChildren<DecoratedTapSurface*>(QStringLiteral("filesPopupRow"))) {
        QVERIFY2(row->height() >= row->sizeHint().height(),
                 qPrintable(QStringLiteral("a row of %1 px for %2")
                                .arg(row->height())
                                .arg(row->sizeHint().height())));
    }
}

// Thirty files are more than the popup's box holds: the rows keep their height and scroll inside
// the box, down to the last one, and the box stays inside the window.
void TestConversationSourcesView::aLongFileListScrollsInsideThePopup()
{
    using namespace ConversationSourcesViewTest;
    m_fixture.fake().on("GET", QStringLiteral("/conversations/c-1/artifacts"),
                        FakeService::Reply::json(artifacts(30)));
    ArtifactPanelController controller;
    auto* icon = new ConversationFilesIcon(QStringLiteral("c-1"), 320, &controller);
    m_host.reset(openOverlayWindow(icon, QSize(600, 600)));
    QTRY_COMPARE(icon->files().size(), 30);
    icon->openPopup();
    auto* menu = m_host->findChild<ElegantPopupMenu*>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QTRY_COMPARE(m_host->findChildren<DecoratedTapSurface*>(QStringLiteral("filesPopupRow")).size(),
                 30);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QList<DecoratedTapSurface*> rows =
        m_host->findChildren<DecoratedTapSurface*>(QStringLiteral("filesPopupRow"));
    auto* body = m_host->findChild<QWidget*>(QStringLiteral("filesPopupBody"));
    QVERIFY(body);
    for (const DecoratedTapSurface* row : rows) {
        QVERIFY(row->height() >= row->sizeHint().height());
    }
    const QRect box(body->mapTo(m_host.get(), QPoint(0, 0)), body->size());
    QVERIFY2(QRect(QPoint(0, 0), m_host->size()).contains(box),
             qPrintable(QStringLiteral("the body at %1,%2 %3x%4 in a window %5x%6")
                            .arg(box.x())
                            .arg(box.y())
                            .arg(box.width())
                            .arg(box.height())
                            .arg(m_host->width())
                            .arg(m_host->height())));
    auto* scroll = body->findChild<QScrollArea*>();
    QVERIFY(scroll);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QVERIFY(body->height() <= menu->height());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const DecoratedTapSurface* last = rows.last();
    const QRect lastInView(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    QVERIFY2(scroll->viewport()->rect().contains(lastInView),
             qPrintable(QStringLiteral("the last row at %1..%2 of a view %3 high")
                            .arg(lastInView.top())
                            .arg(lastInView.bottom())
                            .arg(scroll->viewport()->height())));
}

KELD_TEST(TestConversationSourcesView);
#include "tst_conversation_sources_view.moc"
