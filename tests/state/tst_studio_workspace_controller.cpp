#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"
#include "state/controller_close_check.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/studio/studio_workspace_controller.h"
#include "utils/async_errors.h"

#include <QScopeGuard>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace StudioWorkspaceControllerTest {

Json record(const QString& url, bool manuscript)
{
    Json data{{"id", "f1"},
              {"jobId", "j"},
              {"fileName", "Book.md"},
              {"fileType", "md"},
              {"createdAt", "2026-12-01T10:00:00Z"},
              {"canSave", true},
              {"contentHash", "h-1"},
              {"metadata", {{"manuscript", manuscript}}}};
    if (!url.isEmpty()) {
        data["documentUrl"] = url.toStdString();
    }
    return {{"status", "success"}, {"data", data}};
}

QCoro::Task<void> open(StudioWorkspaceController& controller)
{
    co_await controller.openByFileId(u"f1"_s);
}

} // namespace StudioWorkspaceControllerTest

using namespace StudioWorkspaceControllerTest;

// The studio workspace's open by file id: what it hands the page, what it leaves in the panel,
// the text of a failed open, and a workspace closed while the record is read.
class TestStudioWorkspaceController final : public QObject {
    Q_OBJECT

private:
    DioTestSupport::Fixture m;

private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(u"a"_s, u"r"_s, 3600'000);
        m.fake().on("POST", u"/documents/f1/write-lease"_s,
                    Reply::json({{"data", {{"leaseToken", "lt"}}}}));
    }

    void cleanup() { m.tearDown(); }

    void opens_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("fileStatus");
        QTest::addColumn<bool>("manuscript");
        QTest::addColumn<QString>("error");
        QTest::newRow("a manuscript") << u"/files/f1.md"_s << 200 << true << QString();
        QTest::newRow("a plain document") << u"/files/f1.md"_s << 200 << false << QString();
        QTest::newRow("no file yet")
            << QString() << 200 << false
            << u"This document is still processing. Try again in a moment."_s;
        QTest::newRow("file gone")
            << u"/files/f1.md"_s << 404 << false
            << u"Something went wrong on my end. Give it another try in a moment."_s;
    }

    void opens()
    {
        QFETCH(QString, file);
        QFETCH(int, fileStatus);
        QFETCH(bool, manuscript);
        QFETCH(QString, error);
        const QString url = file.isEmpty() ? QString() : m.fake().url(file).toString();
        m.fake().on("GET", u"/documents/f1"_s, Reply::json(record(url, manuscript)));
        if (!file.isEmpty()) {
            m.fake().on("GET", file,
                        fileStatus == 200 ? Reply::bytes("# One\n\n## A\n")
                                          : Reply::empty(fileStatus));
        }
        ArtifactPanelController panel;
        StudioWorkspaceController controller(&panel);
        QCOMPARE(controller.phase(), StudioWorkspaceController::Phase::opening);

        const std::optional<StudioWorkspaceController::Opened> opened =
            TestAwait::awaitTask(controller.openByFileId(u"f1"_s));
        if (!error.isEmpty()) {
            QVERIFY(!opened);
            QCOMPARE(controller.phase(), StudioWorkspaceController::Phase::failed);
            QCOMPARE(controller.errorText(), std::optional(error));
            return;
        }
        QVERIFY(opened);
        QCOMPARE(opened->title, u"Book.md"_s);
        QCOMPARE(opened->manuscript, manuscript);
        // Still opening: the page says when the document is shown.
        QCOMPARE(controller.phase(), StudioWorkspaceController::Phase::opening);
        QVERIFY(panel.openRecord());
        QCOMPARE(panel.openRecord()->backendArtifactId, std::optional(u"f1"_s));
        const auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(panel.openRecord()->buffer);
        QVERIFY(buffer);
        QVERIFY(buffer->isManuscriptKnown());
        QCOMPARE(buffer->isManuscript(), manuscript);
    }

    void closedWhileTheRecordIsRead()
    {
        ArtifactPanelController panel;
        ControllerCloseCheck::closesMidRequest<StudioWorkspaceController>(
            m.fake(), "GET", u"/documents/f1"_s,
            std::make_unique<StudioWorkspaceController>(&panel),
            [](StudioWorkspaceController& controller) { AsyncErrors::detach(open(controller)); });
        QVERIFY(!panel.openRecord());
    }
};

KELD_TEST(TestStudioWorkspaceController);
#include "tst_studio_workspace_controller.moc"
