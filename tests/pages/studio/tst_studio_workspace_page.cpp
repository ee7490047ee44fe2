#include "services/tst_dio_client_support.h"
#include "state/chat_test_support.h"
#include "support/await_task.h"
#include "support/dialog_wait.h"
#include "support/overlay_window.h"
#include "support/replies_read.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "pages/studio/studio_page_leave.h"
#include "pages/studio/studio_workspace_page.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/floating_composer_session.h"
#include "state/studio/manuscript_editor_session.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "widgets/studio/studio_scaffold.h"

#include <QScopeGuard>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace StudioWorkspaceTest {

// Opens a markdown buffer in the panel as the documents page would, and the payload that hands
// it over to the workspace.
ManuscriptOpenPayload adopt(ArtifactPanelController& panel, std::shared_ptr<MarkdownBuffer> buffer,
                            const QString& backendId, std::optional<QString> projectId = {})
{
    OpenArtifact record;
    record.id = u"open-"_s + backendId;
    record.title = u"Book.md"_s;
    record.formatHint = DocumentFormat::markdown;
    record.backendArtifactId = backendId;
    record.setArtifact(std::move(buffer));
    panel.open(record);
    ManuscriptOpenPayload payload;
    payload.openArtifact = *panel.openRecord();
    payload.projectId = std::move(projectId);
    return payload;
}

bool showsText(QWidget* root, const QString& text)
{
    for (auto* label : root->findChildren<StyledTextLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return true;
        }
    }
    return false;
}

Json record(const std::string& id, const std::string& url, const Json& metadata = Json::object())
{
    return {{"status", "success"},
            {"data",
             {{"id", id},
              {"jobId", "j"},
              {"fileName", "Book.md"},
              {"fileType", "md"},
              {"createdAt", "2026-12-01T10:00:00Z"},
              {"documentUrl", url},
              {"canSave", true},
              {"contentHash", "h-1"},
              {"metadata", metadata}}}};
}

} // namespace StudioWorkspaceTest

using namespace StudioWorkspaceTest;

class TestStudioWorkspacePage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ToastLog::clear();
        m_left = 0;
        StudioPageLeave::setForTesting([this](QWidget*) { ++m_left; });
    }
    void cleanup() { StudioPageLeave::setForTesting({}); }

    void adoptingKeepsUnsavedEditsAndAsksForNothing();
    void askDockSendsTheFingerprintOfTheUnsavedText();
    void askDockIsAbsentWithoutAnAttachedChat();
    void dirtyPanelGuard_data();
    void dirtyPanelGuard();
    void noFileIdReadsStillProcessing();
    void anAdoptedBufferBecomesAManuscriptOnItsStamp();
    void theDocumentOpenedHereClosesOnLeave();
    void anEmptyProjectContextReadsNothingHereYet();

private:
    int m_left = 0;
};

void TestStudioWorkspacePage::adoptingKeepsUnsavedEditsAndAsksForNothing()
{
    DioTestSupport::Fixture fixture;
    fixture.setUp();
    const auto tearDown = qScopeGuard([&fixture] { fixture.tearDown(); });
    QVERIFY(fixture.ok());
    ArtifactPanelController panel;
    auto buffer = std::make_shared<MarkdownBuffer>(u"# Book\n\n## One\ntext"_s);
    buffer->markManuscript(true);
    const ManuscriptOpenPayload payload = adopt(panel, buffer, u"m1"_s);
    buffer->setText(u"# Book\n\n## One\nedited"_s);
    auto* page = new StudioWorkspacePage(u"m1"_s, payload, &panel);
    const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
    QVERIFY(host);
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(page->isManuscript());
    QVERIFY(page->session());
    QCOMPARE(page->session()->buffer(), buffer);
    QVERIFY(page->scaffold());
    QVERIFY(page->scaffold()->saveButton()->isEnabled());
    QCOMPARE(buffer->text(), u"# Book\n\n## One\nedited"_s);
    QVERIFY(fixture.fake().requests().isEmpty());
    QVERIFY(!page->openedHere());
}

void TestStudioWorkspacePage::askDockSendsTheFingerprintOfTheUnsavedText()
{
    ChatTestSupport::Env env;
    const auto tearDown = qScopeGuard([&env] { env.tearDown(); });
    QVERIFY(env.setUp());
    env.fake().on("POST", u"/conversation/respond"_s, ChatTestSupport::streamOf({}));
    FloatingComposerSession composer;
    composer.attach(env.chat.get(), u"c-1"_s);
    ArtifactPanelController panel;
    auto buffer = std::make_shared<MarkdownBuffer>(u"# Plan\n\ntext"_s);
    buffer->markManuscript(false);
    const ManuscriptOpenPayload payload = adopt(panel, buffer, u"doc-1"_s);
    auto* page = new StudioWorkspacePage(u"doc-1"_s, payload, &panel, &composer);
    const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
    QVERIFY(host);
    QTRY_VERIFY(page->hasAskDock());
    buffer->setText(u"# Plan\n\nedited, not saved"_s);
    const QString expected = buffer->fingerprint();

    TestAwait::awaitTask(page->sendAsk(u"   "_s));
    QCOMPARE(env.fake().requestsTo("POST", u"/conversation/respond"_s).size(), 0);

    TestAwait::awaitTask(page->sendAsk(u"  Make chapter one shorter "_s));
    QTRY_VERIFY_WITH_TIMEOUT(!env.chat->isStreaming(), 5000);
    const Json body = env.turnBody(0);
    QCOMPARE(QString::fromStdString(body.at("fingerprint").get<std::string>()), expected);
    QCOMPARE(QString::fromStdString(body.at("activeArtifactId").get<std::string>()), u"doc-1"_s);
    QCOMPARE(QString::fromStdString(body.at("command").get<std::string>()),
             u"Make chapter one shorter"_s);
    QCOMPARE(shownToastTitles(), QStringList{u"Sent"_s});
    composer.detach(env.chat.get());
}

void TestStudioWorkspacePage::askDockIsAbsentWithoutAnAttachedChat()
{
    FloatingComposerSession composer;
    ArtifactPanelController panel;
    auto buffer = std::make_shared<MarkdownBuffer>(u"# Plan"_s);
    buffer->markManuscript(false);
    const ManuscriptOpenPayload payload = adopt(panel, buffer, u"doc-1"_s);
    StudioWorkspacePage page(u"doc-1"_s, payload, &panel, &composer);
    QTRY_VERIFY(page.session());
    QVERIFY(!page.hasAskDock());
}

void TestStudioWorkspacePage::dirtyPanelGuard_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("fetches");
    QTest::newRow("cancel goes back and leaves the panel alone") << "dialogCancel" << 1 << 0;
    QTest::newRow("discard opens the document") << "dialogDiscard" << 0 << 1;
}

void TestStudioWorkspacePage::dirtyPanelGuard()
{
    QFETCH(QString, answer);
    QFETCH(int, left);
    QFETCH(int, fetches);
    DioTestSupport::Fixture fixture;
    fixture.setUp();
    const auto tearDown = qScopeGuard([&fixture] { fixture.tearDown(); });
    QVERIFY(fixture.ok());
    fixture.storeTokens(u"a"_s, u"r"_s, 3600'000);
    fixture.fake().on(
        "GET", u"/documents/f2"_s,
        Reply::json(record("f2", fixture.fake().url(u"/files/f2.md"_s).toString().toStdString())));
    fixture.fake().on("GET", u"/files/f2.md"_s, Reply::bytes("# Other\n"));
    fixture.fake().on("POST", u"/documents/f2/write-lease"_s,
                      Reply::json({{"data", {{"leaseToken", "lt"}}}}));
    ArtifactPanelController panel;
    auto dirty = std::make_shared<MarkdownBuffer>(u"# Mine"_s);
    adopt(panel, dirty, u"m1"_s);
    dirty->setText(u"# Mine, edited"_s);
    const QString openId = panel.openRecord()->id;

    auto* page = new StudioWorkspacePage(u"f2"_s, {}, &panel);
    const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
    QVERIFY(host);
    ElegantDialogSurface* surface = waitForShownDialog(host.get());
    QVERIFY(surface);
    QVERIFY(showsText(surface, u"You have unsaved changes to \"Book.md\". Save them before "
                               u"opening this document in Studio?"_s));
    QTest::mouseClick(surface->findChild<QWidget*>(answer), Qt::LeftButton);
    if (fetches) {
        QTRY_VERIFY(page->session());
        QVERIFY(page->openedHere());
        QCOMPARE(panel.openRecord()->backendArtifactId, std::optional(u"f2"_s));
    } else {
        QTRY_COMPARE(m_left, left);
        QCOMPARE(panel.openRecord()->id, openId);
        QVERIFY(dirty->isDirty());
    }
    QCOMPARE(m_left, left);
    QCOMPARE(fixture.fake().count("GET", u"/documents/f2"_s), fetches);
}

void TestStudioWorkspacePage::noFileIdReadsStillProcessing()
{
    DioTestSupport::Fixture fixture;
    fixture.setUp();
    const auto tearDown = qScopeGuard([&fixture] { fixture.tearDown(); });
    QVERIFY(fixture.ok());
    fixture.storeTokens(u"a"_s, u"r"_s, 3600'000);
    ArtifactPanelController panel;
    StudioWorkspacePage page(QString(), {}, &panel);
    QTRY_VERIFY(page.errorText().has_value());
    QCOMPARE(*page.errorText(), u"This document is still processing. Try again in a moment."_s);
}

void TestStudioWorkspacePage::anAdoptedBufferBecomesAManuscriptOnItsStamp()
{
    DioTestSupport::Fixture fixture;
    fixture.setUp();
    const auto tearDown = qScopeGuard([&fixture] { fixture.tearDown(); });
    QVERIFY(fixture.ok());
    fixture.storeTokens(u"a"_s, u"r"_s, 3600'000);
    fixture.fake().on("GET", u"/documents/m1"_s,
                      Reply::json(record("m1", "https://x/b.md", {{"manuscript", true}})));
    ArtifactPanelController panel;
    auto buffer = std::make_shared<MarkdownBuffer>(u"# Book\n\n## One\n"_s);
    const ManuscriptOpenPayload payload = adopt(panel, buffer, u"m1"_s);
    StudioWorkspacePage page(u"m1"_s, payload, &panel);
    QVERIFY(!page.isManuscript());
    QTRY_VERIFY(page.isManuscript());
    QCOMPARE(fixture.fake().count("GET", u"/documents/m1"_s), 1);
}

void TestStudioWorkspacePage::theDocumentOpenedHereClosesOnLeave()
{
    DioTestSupport::Fixture fixture;
    fixture.setUp();
    const auto tearDown = qScopeGuard([&fixture] { fixture.tearDown(); });
    QVERIFY(fixture.ok());
    fixture.storeTokens(u"a"_s, u"r"_s, 3600'000);
    fixture.fake().on(
        "GET", u"/documents/f3"_s,
        Reply::json(record("f3", fixture.fake().url(u"/files/f3.md"_s).toString().toStdString(),
                           {{"manuscript", true}})));
    fixture.fake().on("GET", u"/files/f3.md"_s, Reply::bytes("# Three\n\n## A\n"));
    fixture.fake().on("POST", u"/documents/f3/write-lease"_s,
                      Reply::json({{"data", {{"leaseToken", "lt"}}}}));
    fixture.fake().on("DELETE", u"/documents/f3/write-lease"_s, Reply::json({}));
    ArtifactPanelController panel;
    {
        StudioWorkspacePage page(u"f3"_s, {}, &panel);
        QTRY_VERIFY(page.session());
        QVERIFY(page.openedHere());
        QVERIFY(page.isManuscript());
        QCOMPARE(page.title(), u"Book.md"_s);
    }
    QVERIFY(panel.openRecord());
    QTRY_VERIFY(!panel.openRecord());

    // An adopted document stays open after the page left.
    auto buffer = std::make_shared<MarkdownBuffer>(u"# Kept"_s);
    buffer->markManuscript(false);
    const ManuscriptOpenPayload payload = adopt(panel, buffer, u"k1"_s);
    {
        StudioWorkspacePage page(u"k1"_s, payload, &panel);
        QTRY_VERIFY(page.session());
    }
    // A close would follow what the page sent as it left.
    QVERIFY(TestAwait::repliesRead(fixture.fake()));
    QVERIFY(panel.openRecord());
}

void TestStudioWorkspacePage::anEmptyProjectContextReadsNothingHereYet()
{
    DioTestSupport::Fixture fixture;
    fixture.setUp();
    const auto tearDown = qScopeGuard([&fixture] { fixture.tearDown(); });
    QVERIFY(fixture.ok());
    fixture.storeTokens(u"a"_s, u"r"_s, 3600'000);
    fixture.fake().on("GET", u"/projects/p-7/context"_s, Reply::json({{"data", Json::object()}}));
    ArtifactPanelController panel;
    auto buffer = std::make_shared<MarkdownBuffer>(u"# Plan"_s);
    buffer->markManuscript(false);
    const ManuscriptOpenPayload payload = adopt(panel, buffer, u"doc-1"_s, u"p-7"_s);
    auto* page = new StudioWorkspacePage(u"doc-1"_s, payload, &panel);
    const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1000, 700)));
    QVERIFY(host);
    QTRY_VERIFY(page->findChild<QWidget*>(u"aboutThisWorkRail"_s));
    QTRY_VERIFY(showsText(page, u"Nothing here yet."_s));
}

KELD_TEST(TestStudioWorkspacePage);
#include "tst_studio_workspace_page.moc"
