#include "support/json_metatype.h"
#include "support/replies_read.h"
#include "support/overlay_window.h"
#include "support/skeleton_reading.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/inbox/pending_action_detail_page.h"
#include "state/active_screen_context.h"
#include "state/pending_action_detail_controller.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "utils/async_errors.h"
#include "utils/timestamp.h"
#include "widgets/composer/composer.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

const QString kLoadPath = QStringLiteral("/broadcast/pending-actions/x");

FakeService::Reply recordReply(const ordered_json& record)
{
    return FakeService::Reply::json({{"status", "success"}, {"data", record}});
}

QString dumped(const ordered_json& value)
{
    return QString::fromStdString(value.dump());
}

QString labelText(const QWidget* root, const QString& name)
{
    const auto* label = root ? root->findChild<StyledTextLabel*>(name) : nullptr;
    return label ? label->text() : QString();
}

QStringList primaryLabels(const QWidget* root)
{
    QStringList out;
    if (!root) {
        return out;
    }
    for (const auto* button : root->findChildren<PrimaryButton*>()) {
        out.append(button->text());
    }
    return out;
}

PrimaryButton* primaryNamed(const QWidget* root, const QString& text)
{
    for (auto* button : root->findChildren<PrimaryButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

CleanButton* cleanNamed(const QWidget* root, const QString& text)
{
    for (auto* button : root->findChildren<CleanButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

ordered_json dmReply(const QString& draft, const QString& status = QStringLiteral("PENDING"))
{
    return {{"id", "x"},
            {"actionType", "DM_REPLY"},
            {"status", status.toStdString()},
            {"platform", "instagram"},
            {"title", "Reply to Ana"},
            {"updatedAt", "u1"},
            {"payload",
             {{"platform", "instagram"},
              {"contactDisplay", "Ana"},
              {"inboundPreview", "Are you open on Sunday?"},
              {"draftText", draft.toStdString()}}}};
}

} // namespace

class TestPendingActionDetailPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_pushed.clear();
        m_opened.clear();
        m_ownWorkspace = true;
        m_documents = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        m_host.reset();
        m_fixture.tearDown();
    }

    void routeLoadsOnceAndDispatchesByType_data()
    {
        QTest::addColumn<QString>("actionType");
        QTest::addColumn<QString>("headerTitle");
        QTest::newRow("dm_reply lower case: the direct-message content") << "dm_reply"
                                                                         << "Direct message reply";
        QTest::newRow("unknown type: the broadcast content") << "SOMETHING_NEW"
                                                             << "Ana is requesting your approval";
        QTest::newRow("sequence step: the broadcast content") << "SEQUENCE_STEP"
                                                              << "Ana is requesting your approval";
        QTest::newRow("generic") << "GENERIC"
                                 << "Action";
        QTest::newRow("budget shift") << "BUDGET_SHIFT"
                                      << "Budget shift";
        QTest::newRow("calendar conflict") << "CALENDAR_CONFLICT"
                                           << "Resolve a calendar conflict";
    }

    void routeLoadsOnceAndDispatchesByType()
    {
        QFETCH(QString, actionType);
        QFETCH(QString, headerTitle);
        m_fixture.fake().on("GET", kLoadPath,
                            recordReply({{"id", "x"},
                                         {"actionType", actionType.toStdString()},
                                         {"status", "PENDING"},
                                         {"leaderName", "Ana"}}));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading(), 3000);
        QCOMPARE(labelText(page->currentContent(), QStringLiteral("pendingActionHeaderTitle")),
                 headerTitle);
        QCOMPARE(m_fixture.fake().count("GET", kLoadPath), 1);
        QCOMPARE(m_fixture.fake().requests().size(), 1);
    }

    // While the action loads the page shows one card of the Part's bars: 220 x 18, a gap of 12,
    // two bars 14 high across the card 8 apart, a gap of 20, then two equal 44-high blocks 12
    // apart where the action buttons go; each painted.
    void loadingShowsTheTitleLinesAndButtonBlocks()
    {
        m_fixture.fake().on("GET", kLoadPath,
                            recordReply({{"actionType", "GENERIC"}, {"status", "PENDING"}})
                                .withDelay(std::chrono::seconds(5)));
        PendingActionDetailPage* page = open();
        QWidget* skeleton = nullptr;
        QTRY_VERIFY(
            (skeleton = page->findChild<QWidget*>(QStringLiteral("pendingActionSkeleton"))) &&
            skeleton->isVisible());
        const QList<SkeletonReading::Placed> shapes = SkeletonReading::shapes(skeleton);
        QCOMPARE(shapes.size(), 5);
        const double across = shapes.at(1).rect.width();
        QVERIFY(across > 600);
        const double half = (across - 12) / 2;
        struct Expected {
            SkeletonShape::Kind kind;
            QSizeF size;
            double gapAbove; // from the bottom of the shape before it (the first: none)
        };
        using Kind = SkeletonShape::Kind;
        const QList<Expected> table{
            {Kind::bar, {220, 18}, 0},      {Kind::bar, {across, 14}, 12},
            {Kind::bar, {across, 14}, 8},   {Kind::block, {half, 44}, 20},
            {Kind::block, {half, 44}, -44},
        };
        for (int i = 0; i < table.size(); ++i) {
            const SkeletonReading::Placed& shape = shapes.at(i);
            QCOMPARE(shape.kind, table.at(i).kind);
            QVERIFY2(std::abs(shape.rect.width() - table.at(i).size.width()) <= 1,
                     qPrintable(QString::number(i)));
            QCOMPARE(shape.rect.height(), table.at(i).size.height());
            if (i > 0) {
                QCOMPARE(shape.rect.top() - shapes.at(i - 1).rect.bottom(), table.at(i).gapAbove);
            }
        }
        QCOMPARE(shapes.at(4).rect.left() - shapes.at(3).rect.right(), 12.0);
        QCOMPARE(shapes.at(4).rect.right(), shapes.at(1).rect.right());
        QCOMPARE(SkeletonReading::firstUnpainted(skeleton->grab().toImage(), shapes), -1);
    }

    void failedLoadShowsTheErrorAndTryAgain()
    {
        m_fixture.fake().on("GET", kLoadPath,
                            QList<FakeService::Reply>{
                                FakeService::Reply::json({{"status", "error"}}),
                                recordReply({{"actionType", "GENERIC"}, {"status", "PENDING"}})});
        PendingActionDetailPage* page = open();
        QTRY_COMPARE_WITH_TIMEOUT(
            labelText(page->currentContent(), QStringLiteral("stateCardTitle")),
            QStringLiteral("Failed to load pending action"), 3000);
        QTest::mouseClick(cleanNamed(page->currentContent(), QStringLiteral("Try Again")),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            labelText(page->currentContent(), QStringLiteral("pendingActionHeaderTitle")),
            QStringLiteral("Action"), 3000);
    }

    void approvalSendsTheTrimmedDraftOnce_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<ordered_json>("body");
        QTest::newRow("surrounding blanks trimmed")
            << "  hi  " << ordered_json{{"draftText", "hi"}};
        QTest::newRow("blank draft: empty object") << "   " << ordered_json::object();
    }

    void approvalSendsTheTrimmedDraftOnce()
    {
        QFETCH(QString, draft);
        QFETCH(ordered_json, body);
        m_fixture.fake().on("GET", kLoadPath,
                            QList<FakeService::Reply>{recordReply(dmReply(draft)),
                                                      recordReply(dmReply(draft, "APPROVED"))});
        m_fixture.fake().on("POST", QStringLiteral("/pending-actions/x/approve"),
                            FakeService::Reply::json({{"ok", true}}).withDelay(300ms));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(primaryNamed(page->currentContent(), "Send reply"), 3000);
        QTest::mouseClick(primaryNamed(page->currentContent(), "Send reply"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(primaryNamed(page->currentContent(), "Sending..."), 1000);
        PrimaryButton* busy = primaryNamed(page->currentContent(), "Sending...");
        QVERIFY(!busy->isEnabled());
        QTest::mouseClick(busy, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            !labelText(page->currentContent(), QStringLiteral("pendingActionProcessedText"))
                 .isEmpty(),
            3000);
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/pending-actions/x/approve")), 1);
        QCOMPARE(m_fixture.fake()
                     .requestsTo("POST", QStringLiteral("/pending-actions/x/approve"))
                     .first()
                     .json()
                     .dump()
                     .c_str(),
                 dumped(body));
        // One reload, then the processed banner; the page stays open.
        QCOMPARE(m_fixture.fake().count("GET", kLoadPath), 2);
        QCOMPARE(labelText(page->currentContent(), QStringLiteral("pendingActionProcessedText")),
                 QStringLiteral("This action has been approved"));
        QVERIFY(primaryLabels(page->currentContent()).isEmpty());
        QVERIFY(shownToastTitles().contains(QStringLiteral("Approved")));
        QVERIFY(!page->composer());
    }

    void approvalFailuresSpeakTheServiceText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<ordered_json>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("variant");
        QTest::newRow("501 with an operator message")
            << 501 << ordered_json{{"operatorMessage", "X"}} << "Can't post there"
            << "X"
            << "warning";
        QTest::newRow("501 with a blank operator message")
            << 501 << ordered_json{{"operatorMessage", "  "}} << "Not ready to send yet"
            << "We are still wiring this up. Your draft is saved."
            << "warning";
        QTest::newRow("500 with a message, trimmed")
            << 500 << ordered_json{{"message", " boom "}} << "Couldn't approve this"
            << "boom"
            << "error";
        QTest::newRow("500 with a number as message")
            << 500 << ordered_json{{"message", 5}} << "Couldn't approve this"
            << "Please try again."
            << "error";
    }

    void approvalFailuresSpeakTheServiceText()
    {
        QFETCH(int, status);
        QFETCH(ordered_json, body);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, variant);
        m_fixture.fake().on("GET", kLoadPath,
                            recordReply({{"actionType", "GENERIC"}, {"status", "PENDING"}}));
        m_fixture.fake().on("POST", QStringLiteral("/pending-actions/x/approve"),
                            FakeService::Reply::json(body, status));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(primaryNamed(page->currentContent(), "Approve"), 3000);
        QTest::mouseClick(primaryNamed(page->currentContent(), "Approve"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(title), 3000);
        const auto entries = ToastLog::entries();
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const ToastRecord& r) { return r.title == title; });
        QCOMPARE(found->message, message);
        QCOMPARE(toastVariantName(found->variant), variant);
        // The page stays on the open action with its buttons enabled again.
        QTRY_VERIFY_WITH_TIMEOUT(primaryNamed(page->currentContent(), "Approve") &&
                                     primaryNamed(page->currentContent(), "Approve")->isEnabled(),
                                 2000);
        QCOMPARE(m_fixture.fake().count("GET", kLoadPath), 1);
    }

    // The diagnostic line of a 501 names the body's keys, never its texts.
    void notReadyLogLineCarriesKeysOnly()
    {
        m_fixture.fake().on("GET", kLoadPath,
                            recordReply({{"actionType", "GENERIC"}, {"status", "PENDING"}}));
        m_fixture.fake().on(
            "POST", QStringLiteral("/pending-actions/x/approve"),
            FakeService::Reply::json({{"operatorMessage", "Ana Lima's number"}, {"code", 7}}, 501));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(primaryNamed(page->currentContent(), "Approve"), 3000);
        QTest::mouseClick(primaryNamed(page->currentContent(), "Approve"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains("Can't post there"), 3000);
        const QStringList lines = m_fixture.consoleText().split(QLatin1Char('\n'));
        const QStringList pageLines = lines.filter(QStringLiteral("pending-action approve 501"));
        QCOMPARE(pageLines, QStringList{QStringLiteral(
                                "pending-action approve 501: {keys: operatorMessage, code}")});
    }

    void regenerationMergesThreeKeysAndKeepsEdits()
    {
        m_fixture.fake().on("GET", kLoadPath,
                            QList<FakeService::Reply>{
                                recordReply(dmReply("first")), recordReply(dmReply("second")),
                                recordReply(dmReply("second")), recordReply(dmReply("changed"))});
        ordered_json payload = dmReply("second")["payload"];
        m_fixture.fake().on("POST", QStringLiteral("/pending-actions/x/regenerate-draft"),
                            FakeService::Reply::json({{"status", "success"},
                                                      {"data",
                                                       {{"payload", payload},
                                                        {"updatedAt", "u2"},
                                                        {"status", nullptr},
                                                        {"title", "not taken"}}}}));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(page->composer(), 3000);
        PendingActionDetailController& controller = page->controller();
        QCOMPARE(controller.draftEdit().text(), QStringLiteral("first"));

        // "You + AI" to "AI": one regeneration with the empty object.
        page->composer()->inputs().onModeChange(ComposerMode::aiRegen);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isRegenerating() &&
                                     controller.draftEdit().text() == QStringLiteral("second"),
                                 3000);
        const auto regen = m_fixture.fake().requestsTo(
            "POST", QStringLiteral("/pending-actions/x/regenerate-draft"));
        QCOMPARE(regen.size(), 1);
        QCOMPARE(dumped(regen.first().json()), QStringLiteral("{}"));
        const ordered_json& record = *controller.record();
        QCOMPARE(dumped(record["updatedAt"]), QStringLiteral("\"u2\""));
        QCOMPARE(dumped(record["status"]), QStringLiteral("\"PENDING\""));
        QCOMPARE(dumped(record["title"]), QStringLiteral("\"Reply to Ana\""));
        QVERIFY(shownToastTitles().contains(QStringLiteral("Draft updated")));

        // "AI" to "You": none.
        page->composer()->inputs().onModeChange(ComposerMode::you);
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(
            m_fixture.fake().count("POST", QStringLiteral("/pending-actions/x/regenerate-draft")),
            1);

        // An edit survives a reload that brings back the same draft, not one that changes it.
        controller.draftEdit().setText(QStringLiteral("my own words"));
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.draftEdit().text(), QStringLiteral("my own words"));
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.draftEdit().text(), QStringLiteral("my own words"));
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.draftEdit().text(), QStringLiteral("changed"));
    }

    void guidanceIsTrimmedAndYouModeStaysLocal()
    {
        m_fixture.fake().on("GET", kLoadPath, recordReply(dmReply("first")));
        m_fixture.fake().on(
            "POST", QStringLiteral("/pending-actions/x/regenerate-draft"),
            FakeService::Reply::json({{"status", "success"}, {"data", {{"updatedAt", "u3"}}}}));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(page->composer(), 3000);
        PendingActionDetailController& controller = page->controller();
        controller.composerText().setText(QStringLiteral("  warmer  "));
        page->composer()->inputs().onSend(QStringLiteral("  warmer  "), {});
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().count("POST", QStringLiteral("/pending-actions/x/regenerate-draft")),
            1, 3000);
        QCOMPARE(m_fixture.fake()
                     .requestsTo("POST", QStringLiteral("/pending-actions/x/regenerate-draft"))
                     .first()
                     .json()
                     .dump()
                     .c_str(),
                 dumped(ordered_json{{"guidance", "warmer"}}));
        QCOMPARE(controller.composerText().text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isRegenerating(), 3000);

        controller.handleComposerModeChanged(ComposerMode::you);
        page->composer()->inputs().onSend(QStringLiteral(" My reply "), {});
        QCOMPARE(controller.draftEdit().text(), QStringLiteral("My reply"));
        QVERIFY(
            shownToastTitles().contains(QStringLiteral("Draft updated. Tap Approve to send it.")));
        QCOMPARE(
            m_fixture.fake().count("POST", QStringLiteral("/pending-actions/x/regenerate-draft")),
            1);
    }

    void onlyTheLatestReloadApplies()
    {
        m_fixture.fake().on(
            "GET", kLoadPath,
            QList<FakeService::Reply>{
                recordReply({{"actionType", "GENERIC"}, {"status", "PENDING"}, {"reason", "one"}}),
                recordReply({{"actionType", "GENERIC"}, {"status", "PENDING"}, {"reason", "slow"}})
                    .withDelay(400ms),
                recordReply(
                    {{"actionType", "GENERIC"}, {"status", "PENDING"}, {"reason", "latest"}})});
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading(), 3000);
        PendingActionDetailController& controller = page->controller();
        auto slow = controller.load();
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake().count("GET", kLoadPath), 2, 2000);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(labelText(page->currentContent(), QStringLiteral("pendingActionReason")),
                 QStringLiteral("latest"));
        // Once the slow reload has ended, its late answer has been read.
        TestAwait::awaitTask(std::move(slow));
        QCOMPARE(labelText(page->currentContent(), QStringLiteral("pendingActionReason")),
                 QStringLiteral("latest"));
        QVERIFY(!controller.isLoading());
    }

    void mediaDownloadsStayInTheirFolder()
    {
        FakeService media;
        QVERIFY(media.listen());
        media.on("GET", QStringLiteral("/a.png"),
                 FakeService::Reply::bytes("NEW-A", 200, "image/png"));
        media.on("GET", QStringLiteral("/b.png"),
                 FakeService::Reply::bytes("NEW-B", 200, "image/png"));
        m_fixture.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600000);
        const QString folder = m_documents->filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(folder));
        {
            QFile clash(folder + QStringLiteral("/a.png"));
            QVERIFY(clash.open(QIODevice::WriteOnly));
            clash.write("OLD");
        }
        const auto image = [&](const char* path, const char* name) {
            ordered_json item{
                {"type", "IMAGE"},
                {"filename", name},
                {"thumbnailUrl", media.url(QStringLiteral("/thumb")).toString().toStdString()}};
            if (path) {
                item["url"] = media.url(QString::fromLatin1(path)).toString().toStdString();
            }
            return item;
        };
        m_fixture.fake().on("GET", kLoadPath,
                            recordReply({{"actionType", "BROADCAST_POST"},
                                         {"status", "PENDING"},
                                         {"platform", "instagram"},
                                         {"content",
                                          {{"text", "Sunday brunch is back"},
                                           {"media",
                                            {image("/a.png", "a.png"), image(nullptr, "lost.png"),
                                             image("/b.png", "b.png")}}}}}));
        PendingActionDetailPage* page = open(folder);
        QTRY_VERIFY_WITH_TIMEOUT(cleanNamed(page->currentContent(), "Download Images (3)"), 3000);
        QTest::mouseClick(cleanNamed(page->currentContent(), "Download Images (3)"),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().contains(QStringLiteral("Downloaded 2 images (1 failed)")), 3000);
        QCOMPARE(ToastLog::entries().last().variant, ToastVariant::warning);
        const auto read = [&](const QString& name) {
            QFile file(folder + QLatin1Char('/') + name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QCOMPARE(read(QStringLiteral("a.png")), QByteArray("OLD"));
        QCOMPARE(read(QStringLiteral("a (1).png")), QByteArray("NEW-A"));
        QCOMPARE(read(QStringLiteral("b.png")), QByteArray("NEW-B"));
        QCOMPARE(media.count("GET", QStringLiteral("/a.png")), 1);
        QCOMPARE(media.count("GET", QStringLiteral("/b.png")), 1);
        for (const auto& request : media.requests()) {
            QVERIFY(!request.hasHeader("Authorization"));
        }
        // The service's own host still gets the token.
        QVERIFY(m_fixture.fake().requestsTo("GET", kLoadPath).first().hasHeader("Authorization"));
    }

    void unsafeFileNamesWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent step") << "../x";
        QTest::newRow("backslash") << "..\\x";
        QTest::newRow("two dots") << "..";
        QTest::newRow("empty") << "";
    }

    void unsafeFileNamesWriteNothing()
    {
        QFETCH(QString, name);
        FakeService media;
        QVERIFY(media.listen());
        media.on("GET", QStringLiteral("/x"), FakeService::Reply::bytes("X", 200, "image/png"));
        const QString folder = m_documents->filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(folder));
        m_fixture.fake().on(
            "GET", kLoadPath,
            recordReply(
                {{"status", "PENDING"},
                 {"content",
                  {{"media",
                    {{{"type", "IMAGE"},
                      {"filename", name.toStdString()},
                      {"thumbnailUrl",
                       media.url(QStringLiteral("/thumb")).toString().toStdString()},
                      {"url", media.url(QStringLiteral("/x")).toString().toStdString()}}}}}}}));
        PendingActionDetailPage* page = open(folder);
        QTRY_VERIFY_WITH_TIMEOUT(cleanNamed(page->currentContent(), "Download Images (1)"), 3000);
        QTest::mouseClick(cleanNamed(page->currentContent(), "Download Images (1)"),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().contains(QStringLiteral("Downloaded 0 images (1 failed)")), 3000);
        QCOMPARE(media.count("GET", QStringLiteral("/x")), 0);
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
        QCOMPARE(QDir(m_documents->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("Documents")});
    }

    void markAsPostedCarriesTheZone()
    {
        m_fixture.fake().on(
            "GET", kLoadPath,
            recordReply({{"status", "PENDING"}, {"platform", "instagram"}, {"content", "Brunch"}}));
        m_fixture.fake().on("POST", QStringLiteral("/broadcast/pending-actions/x/approve"),
                            FakeService::Reply::json({{"ok", true}}));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(primaryNamed(page->currentContent(), "Mark as posted"), 3000);
        QTest::mouseClick(primaryNamed(page->currentContent(), "Mark as posted"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().count("POST", QStringLiteral("/broadcast/pending-actions/x/approve")),
            1, 3000);
        const ordered_json body =
            m_fixture.fake()
                .requestsTo("POST", QStringLiteral("/broadcast/pending-actions/x/approve"))
                .first()
                .json();
        QVERIFY(body["manuallyPosted"] == ordered_json(true));
        const QString postedAt = QString::fromStdString(body["postedAt"].get<std::string>());
        QVERIFY2(postedAt.endsWith(QLatin1Char('Z')), qPrintable(postedAt));
        QVERIFY(Timestamp::parseIso8601(postedAt)->isUtc());
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Marked as posted")),
                                 2000);
    }

    void channelLinksOpenOnlyChannels_data()
    {
        QTest::addColumn<QString>("appScheme");
        QTest::addColumn<QString>("webUrl");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("app link first")
            << "instagram://user?username=brunch"
            << "https://instagram.com/brunch" << QStringList{"instagram://user?username=brunch"};
        QTest::newRow("local file scheme refused, the site opens")
            << "file:///etc/passwd"
            << "https://instagram.com/brunch" << QStringList{"https://instagram.com/brunch"};
        QTest::newRow("unknown scheme and file site: nothing")
            << "ms-settings:privacy"
            << "file:///C:/Windows" << QStringList{};
    }

    void channelLinksOpenOnlyChannels()
    {
        QFETCH(QString, appScheme);
        QFETCH(QString, webUrl);
        QFETCH(QStringList, opened);
        m_fixture.fake().on("GET", kLoadPath,
                            recordReply({{"status", "PENDING"},
                                         {"platform", "instagram"},
                                         {"platformConfig",
                                          {{"platformName", "Instagram"},
                                           {"platformAppScheme", appScheme.toStdString()},
                                           {"platformWebUrl", webUrl.toStdString()}}},
                                         {"content", "Brunch"}}));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(cleanNamed(page->currentContent(), "Open Instagram"), 3000);
        QTest::mouseClick(cleanNamed(page->currentContent(), "Open Instagram"), Qt::LeftButton);
        QCOMPARE(m_opened, opened);
    }

    void calendarDecisionsBelongToTheOwner_data()
    {
        QTest::addColumn<bool>("ownWorkspace");
        QTest::addColumn<bool>("buttons");
        QTest::newRow("owner of the workspace decides") << true << true;
        QTest::newRow("no own workspace: the draft waits for the leader") << false << false;
    }

    void calendarDecisionsBelongToTheOwner()
    {
        QFETCH(bool, ownWorkspace);
        QFETCH(bool, buttons);
        m_ownWorkspace = ownWorkspace;
        m_fixture.fake().on(
            "GET", kLoadPath,
            recordReply(
                {{"actionType", "CALENDAR_CREATE"},
                 {"status", "PENDING"},
                 {"payload",
                  {{"eventData", {{"title", "Supplier call"}, {"startTime", "Tue 10:00"}}}}}}));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading(), 3000);
        QCOMPARE(page->isCalendarLeader(), ownWorkspace);
        QWidget* content = page->currentContent();
        QCOMPARE(primaryNamed(content, "Create this event") != nullptr, buttons);
        QCOMPARE(content->findChild<QWidget*>(QStringLiteral("pendingActionAwaitingLeader")) ==
                     nullptr,
                 buttons);
        if (buttons) {
            QTest::mouseClick(cleanNamed(content, "Edit on calendar"), Qt::LeftButton);
            QCOMPARE(m_pushed, QStringList{QStringLiteral("/calendar")});
        }
    }

    // Cancelling sends nothing and keeps the typed reason; confirming sends it trimmed.
    void declineKeepsTheReasonAndSendsItTrimmed()
    {
        m_fixture.fake().on(
            "GET", kLoadPath,
            recordReply({{"actionType", "AGENT_INTERRUPT"}, {"status", "PENDING"}}));
        m_fixture.fake().on("POST", QStringLiteral("/pending-actions/x/reject"),
                            FakeService::Reply::json({{"ok", true}}));
        PendingActionDetailPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(cleanNamed(page->currentContent(), "Decline"), 3000);
        const auto openDialog = [&]() -> QWidget* {
            QTest::mouseClick(cleanNamed(page->currentContent(), "Decline"), Qt::LeftButton);
            QWidget* confirm = nullptr;
            (void)QTest::qWaitFor(
                [&] {
                    return (confirm = m_host->findChild<QWidget*>(
                                QStringLiteral("dialogConfirm"))) != nullptr;
                },
                2000);
            return confirm;
        };
        QVERIFY(openDialog());
        auto* field =
            m_host->findChild<ElegantTextField*>(QStringLiteral("pendingActionRejectReason"));
        QVERIFY(field);
        auto* editor = field->findChild<QPlainTextEdit*>();
        QVERIFY(editor);
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("  too pushy  "));
        QTest::keyClick(m_host.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!m_host->findChild<QWidget*>(QStringLiteral("dialogConfirm")),
                                 2000);
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/pending-actions/x/reject")), 0);

        QWidget* confirm = openDialog();
        QVERIFY(confirm);
        QCOMPARE(m_host->findChild<ElegantTextField*>(QStringLiteral("pendingActionRejectReason"))
                     ->text(),
                 QStringLiteral("  too pushy  "));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().count("POST", QStringLiteral("/pending-actions/x/reject")), 1, 3000);
        QCOMPARE(dumped(m_fixture.fake()
                            .requestsTo("POST", QStringLiteral("/pending-actions/x/reject"))
                            .first()
                            .json()),
                 dumped(ordered_json{{"reason", "too pushy"}}));
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Declined")), 2000);
    }

    void screenContextCarriesTheOpenAction()
    {
        m_fixture.fake().on("GET", kLoadPath,
                            recordReply({{"actionType", "GENERIC"},
                                         {"status", "PENDING"},
                                         {"title", nullptr},
                                         {"platform", "x"},
                                         {"payload", {{"secret", "not shared"}}}}));
        PendingActionDetailPage* page = open();
        QVERIFY(!page->screenContext().buildSnapshot());
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading(), 3000);
        const std::optional<ScreenSnapshot> snapshot = page->screenContext().buildSnapshot();
        QVERIFY(snapshot);
        QCOMPARE(
            dumped(page->serialize().json()),
            dumped(ordered_json{
                {"id", "x"}, {"actionType", "GENERIC"}, {"platform", "x"}, {"status", "PENDING"}}));
        QCOMPARE(page->screenContext().contextTitle(), QStringLiteral("This approval"));
        // Published for the page's path; the snapshot names the action.
        QTRY_COMPARE_WITH_TIMEOUT(m_screenContext.route().value_or(QString()),
                                  QStringLiteral("/pending-action/x"), 2000);
        const auto published =
            m_screenContext.snapshotForRoute(QStringLiteral("/pending-action/x"));
        QVERIFY(published);
        QCOMPARE(published->source(), QStringLiteral("pending_actions.detail"));
        QCOMPARE(published->targetEntityId().value_or(QString()), QStringLiteral("x"));
        m_host.reset();
        QVERIFY(!m_screenContext.snapshotForRoute(QStringLiteral("/pending-action/x")));
    }

private:
    PendingActionDetailPage* open(const QString& documents = {})
    {
        PendingActionDetailPage::Environment env;
        env.push = [this](const QString& location) { m_pushed.append(location); };
        env.openExternal = [this](const QUrl& url) {
            m_opened.append(url.toString());
            return true;
        };
        env.copyToClipboard = [](const QString&) {};
        env.session = [this] {
            return std::optional<SessionContext>(
                SessionContext::fromJson({{"userId", "u-1"}, {"hasOwnWorkspace", m_ownWorkspace}}));
        };
        env.screenContext = [this] { return &m_screenContext; };
        const QString folder = documents.isEmpty() ? m_documents->path() : documents;
        env.documentsFolder = [folder] { return folder; };
        auto* page = new PendingActionDetailPage(
            QStringLiteral("x"), QStringLiteral("/pending-action/x"), std::move(env));
        m_host.reset(openOverlayWindow(page, QSize(1100, 900)));
        return page;
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    std::unique_ptr<QTemporaryDir> m_documents;
    QStringList m_pushed;
    QStringList m_opened;
    bool m_ownWorkspace = true;
    ActiveScreenContext m_screenContext;
};

KELD_TEST(TestPendingActionDetailPage);
#include "tst_pending_action_detail_page.moc"
