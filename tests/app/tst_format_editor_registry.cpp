#include "support/test_registry.h"

#include "app/router/route_table.h"
#include "pages/studio/studio_workspace_page.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/studio/manuscript_editor_session.h"

#include <QPointer>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The page the app's manuscript editor route builds for the state.
std::unique_ptr<QWidget> buildManuscriptPage(const RouterState& state)
{
    const std::vector<RouteEntry> routes = RouteTable::studioEditorRoutes();
    if (routes.empty() || !routes.front().builder) {
        return nullptr;
    }
    return std::unique_ptr<QWidget>(routes.front().builder(state));
}

} // namespace

class TestFormatEditorRegistry final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void routesCoverTheWindow()
    {
        const std::vector<RouteEntry> routes = RouteTable::studioEditorRoutes();

        QCOMPARE(routes.size(), std::size_t(1));
        QCOMPARE(routes.front().path, u"/documents/manuscript/:fileId/editor"_s);
        QCOMPARE(routes.front().transition, std::optional(RouteTransition::platformAware));
        QVERIFY(routes.front().onRootNavigator);
        QVERIFY(routes.front().routes.empty());
        QVERIFY(!routes.front().redirect);
    }

    void pageArguments_data()
    {
        QTest::addColumn<QString>("fileId");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("projectId");
        // extra: 0 none, 1 a payload with project "p1", 2 an object of another type.
        QTest::newRow("no file id, no extra") << QString() << 0 << QString();
        QTest::newRow("payload carried") << "f1" << 1 << "p1";
        QTest::newRow("foreign extra gives the empty payload") << "f1" << 2 << QString();
    }

    void pageArguments()
    {
        QFETCH(QString, fileId);
        QFETCH(int, extra);
        QFETCH(QString, projectId);
        RouterState state;
        if (!fileId.isNull()) {
            state.pathParameters.insert(u"fileId"_s, fileId);
        }
        if (extra == 1) {
            state.extra = ManuscriptOpenPayload{u"p1"_s};
        } else if (extra == 2) {
            state.extra = u"p1"_s;
        }

        const std::unique_ptr<QWidget> page = buildManuscriptPage(state);
        auto* workspace = qobject_cast<StudioWorkspacePage*>(page.get());

        QVERIFY(workspace);
        QCOMPARE(workspace->fileId(), fileId.isNull() ? QString() : fileId);
        QVERIFY(workspace->fileId().isEmpty() == fileId.isEmpty());
        QCOMPARE(workspace->payload().projectId.value_or(QString()), projectId);
        QCOMPARE(workspace->payload().isEmpty(), projectId.isEmpty());
    }

    void workspaceFollowsTheOpenMarkdownBuffer()
    {
        ArtifactPanelController panel;
        auto first = std::make_shared<MarkdownBuffer>(u"# One"_s);
        OpenArtifact record;
        record.id = u"open-1"_s;
        record.title = u"One"_s;
        record.formatHint = DocumentFormat::markdown;
        record.backendArtifactId = u"a1"_s;
        record.setArtifact(first);
        panel.open(record);
        first->markManuscript(false);
        ManuscriptOpenPayload payload;
        payload.openArtifact = *panel.openRecord();
        StudioWorkspacePage page(u"a1"_s, payload, &panel);
        QTRY_VERIFY(page.session());

        QPointer<ManuscriptEditorSession> session = page.session();
        QVERIFY(session);
        QCOMPARE(session->buffer(), first);
        panel.setOpenBuffer(first);
        QCOMPARE(page.session(), session.data());

        auto second = std::make_shared<MarkdownBuffer>(u"# Two"_s);
        panel.setOpenBuffer(second);
        QTRY_VERIFY(!session);
        QVERIFY(page.session());
        QCOMPARE(page.session()->buffer(), second);
        QVERIFY(!page.openedHere());

        panel.setOpenBuffer(std::make_shared<EditableVideoArtifact>());
        QTRY_VERIFY(!page.session());
        QCOMPARE(page.errorText(),
                 std::optional(u"What you had open here isn't available anymore. Go back and "
                               u"reopen it if you still need it."_s));
    }
};

KELD_TEST(TestFormatEditorRegistry);
#include "tst_format_editor_registry.moc"
