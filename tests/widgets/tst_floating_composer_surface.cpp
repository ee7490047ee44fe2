#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "state/chat_test_support.h"
#include "widgets/settle_wait.h"

#include "services/rest/messaging/messaging_composer_api.h"
#include "state/chat/chat_controller.h"
#include "state/composer_capabilities.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_policy.h"
#include "state/floating_composer_session.h"
#include "state/root_state_holders.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/shell/focus_keeper.h"
#include "utils/text_controller.h"
#include "widgets/chat/chat_input_bar.h"
#include "widgets/composer/composer.h"
#include "widgets/composer/composer_clearance.h"
#include "widgets/composer/composer_surface.h"
#include "widgets/composer/floating_composer_host.h"
#include "widgets/composer/height_reporter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(FloatingComposerPolicy)

class TestFloatingComposerSurface final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { FloatingComposerMetrics::instance().setHeight(0); }

    void clearance_data()
    {
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("hasRouter");
        QTest::addColumn<FloatingComposerPolicy>("policy");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("clearance");
        using P = FloatingComposerPolicy;
        QTest::newRow("narrow, not measured yet") << false << true << P::always << 0.0 << 160.0;
        QTest::newRow("measured 100") << false << true << P::always << 100.0 << 92.0;
        QTest::newRow("measured 30: fade fully overlaps")
            << false << true << P::always << 30.0 << 40.0;
        QTest::newRow("wide window") << true << true << P::always << 100.0 << 0.0;
        QTest::newRow("route never") << false << true << P::never << 100.0 << 0.0;
        QTest::newRow("inherit reads as not always")
            << false << true << P::inheritFromArea << 100.0 << 0.0;
        QTest::newRow("no router") << false << false << P::always << 100.0 << 0.0;
    }
    void clearance()
    {
        QFETCH(bool, expanded);
        QFETCH(bool, hasRouter);
        QFETCH(FloatingComposerPolicy, policy);
        QFETCH(double, height);
        QFETCH(double, clearance);
        QCOMPARE(ComposerClearance::clearanceFor(expanded, hasRouter, policy, height), clearance);
    }

    void clearanceFollowsThePublishedHeight()
    {
        QList<double> seen;
        ComposerClearance wrapper([&seen](QWidget*, double c) { seen.append(c); },
                                  [] { return std::optional<QString>(QStringLiteral("/")); });
        wrapper.resize(500, 400);
        wrapper.show();
        QCOMPARE(wrapper.clearance(), 160.0);
        FloatingComposerMetrics::instance().setHeight(100);
        QCOMPARE(wrapper.clearance(), 92.0);
        // Sub-pixel jitter is not published.
        FloatingComposerMetrics::instance().setHeight(100.3);
        QCOMPARE(FloatingComposerMetrics::instance().composerHeight(), 100.0);
        wrapper.resize(1000, 400);
        QCOMPARE(wrapper.clearance(), 0.0);
        QCOMPARE(seen, (QList<double>{160.0, 92.0, 0.0}));
    }

    void metricsPublishOnlyRealChanges()
    {
        FloatingComposerMetrics& m = FloatingComposerMetrics::instance();
        QSignalSpy spy(&m, &FloatingComposerMetrics::composerHeightChanged);
        m.setHeight(0.4);
        QCOMPARE(spy.count(), 0);
        m.setHeight(0.5);
        QCOMPARE(spy.count(), 1);
        m.setHeight(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(spy.count(), 2);
        m.setHeight(12);
        QCOMPARE(spy.count(), 3);
    }

    void withoutAChatNothingStreams()
    {
        ComposerInputs host;
        host.onSend = [](const QString&, const QList<Attachment>&) {};
        const ComposerInputs in = ComposerSurface::composerInputsFor(host, nullptr);
        QVERIFY(!in.loading);
        QVERIFY(!in.streaming);
        QVERIFY(!in.onStop);
        QCOMPARE(in.defaultHint, QStringLiteral("What can I do for you today?"));
        QVERIFY(in.showAttachButton);
        QVERIFY(!in.autofocus);
        QVERIFY(!in.toggleInsideCompactBar);

        TextController text;
        ComposerSurface::Inputs surfaceIn;
        surfaceIn.composer.textController = &text;
        ComposerSurface surface(surfaceIn);
        QVERIFY(!surface.suggestionStrip());

        ChatController chat;
        chat.setPhase(ChatController::Phase::reasoning);
        const ComposerInputs streaming = ComposerSurface::composerInputsFor(host, &chat);
        QVERIFY(streaming.streaming);
        QVERIFY(streaming.onStop);
        surfaceIn.chat = &chat;
        surface.setInputs(surfaceIn);
        QVERIFY(surface.suggestionStrip());
    }

    void reporterPublishesTheLaidOutHeight()
    {
        QList<double> heights;
        auto* child = new QWidget;
        child->setFixedHeight(120);
        HeightReporter reporter([&heights](double h) { heights.append(h); }, child);
        reporter.resize(400, 120);
        reporter.show();
        QTRY_VERIFY(!heights.isEmpty());
        QCOMPARE(heights.last(), 120.0);
    }

    void hostSendsAndClears()
    {
        QStringList asked;
        FloatingComposerHost host(
            [&asked](const QString& t, const QList<Attachment>&) { asked.append(t); });
        host.resize(1000, host.sizeHint().height());
        host.show();
        QVERIFY(host.field());
        QTest::keyClicks(host.field(), QStringLiteral("  "));
        host.sendButton()->click();
        QVERIFY(asked.isEmpty());
        host.textController()->setText(QStringLiteral("Plan my week"));
        host.sendButton()->click();
        QCOMPARE(asked, QStringList{"Plan my week"});
        QCOMPARE(host.textController()->text(), QString());
        // A chip without an attached chat goes to the ask callback.
        host.acceptSuggestion(QStringLiteral("Compare to May"));
        QCOMPARE(asked.last(), QStringLiteral("Compare to May"));
    }

    // Enter sends from the field, the chat sends and streams its reply (the composer is built
    // anew at each step): the typing goes on in the field, never on the attach button.
    void focusStaysInTheFieldAfterASend()
    {
        ChatTestSupport::Env env;
        QVERIFY(env.setUp());
        env.fake().on(
            "POST", QStringLiteral("/conversation/respond"),
            ChatTestSupport::streamOf({ChatTestSupport::Json{
                {"text", "Done."}, {"metadata", {{"type", "llm_token"}, {"isSynthesis", true}}}}}));
        RootStateHolders holders;
        holders.floatingComposer().attach(env.chat.get(), std::nullopt);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addStretch(1);
        auto* host = new FloatingComposerHost({}, &holders);
        column->addWidget(host);
        std::unique_ptr<OverlayHost> window(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(window);
        FocusKeeper::install(window.get());
        QApplication::setActiveWindow(window.get());
        host->field()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(host->field()->hasFocus());

        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Plan my week"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(env.fake().count("POST", QStringLiteral("/conversation/respond")), 1);
        QTRY_VERIFY(!env.chat->isSending() && !env.chat->isStreaming());
        QVERIFY(SettleWait::settled(window.get()));
        QCOMPARE(QApplication::focusWidget(), host->field());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Next"));
        QCOMPARE(host->textController()->text(), QStringLiteral("Next"));
        env.tearDown();
    }

    void hostFollowsTheSession()
    {
        // The switch to AI asks for a first draft.
        LoopbackServiceHost service;
        service.fake.on(
            "POST", "/pending-actions/threads/%2B15550100/draft",
            FakeService::Reply::json({{"status", "success"}, {"data", {{"id", "pa1"}}}}));
        RootStateHolders holders;
        FloatingComposerSession& session = holders.floatingComposer();
        FloatingComposerHost host({}, &holders);
        FloatingComposerHost::ReplyDrafts drafts;
        drafts.draftForThread = [](QString thread, QString platform, QString account,
                                   std::optional<QString> guidance) {
            return MessagingComposerApi::instance().draftForThread(thread, platform, account,
                                                                   guidance);
        };
        host.setReplyDrafts(std::move(drafts));
        host.resize(1000, 300);
        host.show();
        Composer* composer = host.surface()->composer();
        QVERIFY(!composer->modeToggle());
        // Typing writes the draft; a draft set elsewhere reaches the field.
        host.textController()->setText(QStringLiteral("hello"));
        QCOMPARE(session.draft(), QStringLiteral("hello"));
        QWidget* fieldBefore = host.field();
        session.setDraft(QStringLiteral("seeded"));
        QCOMPARE(host.textController()->text(), QStringLiteral("seeded"));
        QCOMPARE(host.field(), fieldBefore);

        session.declareCapabilities(
            ComposerCapabilities::make({.literalBinding = LiteralSendBinding::whatsappDm(
                                            QStringLiteral("+15550100"), QStringLiteral("Ana"))}));
        QVERIFY(composer->modeToggle());
        QCOMPARE(composer->inputs().mode, ComposerMode::you);
        ElegantSegmentedControl* toggle = composer->modeToggle();
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->segmentRect(2).center().toPoint());
        QCOMPARE(session.mode(), ComposerMode::aiRegen);
        // In aiRegen with a binding and no pending action yet the row says drafting.
        QVERIFY(composer->statusRow());
        QCOMPARE(composer->inputs().aiStatus, AiStatusRowState::drafting);
        session.resetCapabilities();
        QVERIFY(!composer->modeToggle());
        QCOMPARE(session.mode(), ComposerMode::youPlusAiRefine);
    }

    void sessionRefusesModesWithoutABinding()
    {
        FloatingComposerSession session;
        QCOMPARE(session.setMode(ComposerMode::you),
                 std::optional<QString>(
                     QStringLiteral("Cannot switch to You mode without a LiteralSendBinding")));
        QCOMPARE(session.setMode(ComposerMode::aiRegen),
                 std::optional<QString>(
                     QStringLiteral("Cannot switch to AI Regen mode without a reply binding")));
        QCOMPARE(session.mode(), ComposerMode::youPlusAiRefine);
    }
};

KELD_TEST(TestFloatingComposerSurface);
#include "tst_floating_composer_surface.moc"
