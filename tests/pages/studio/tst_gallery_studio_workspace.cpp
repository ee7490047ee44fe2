#include "services/tst_dio_client_support.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/replies_read.h"
#include "support/test_registry.h"

#include "pages/studio/studio_workspace_page.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "theme/app_fonts.h"

#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

class TestGalleryStudioWorkspace final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void workspace_data() { Gallery::addLookRows(); }

    // A manuscript with its chapter rail and the project's rail, with unsaved edits.
    void workspace()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for the workspace");
        }
        DioTestSupport::Fixture fixture;
        fixture.setUp();
        const auto tearDown = qScopeGuard([&fixture] { fixture.tearDown(); });
        QVERIFY(fixture.ok());
        fixture.storeTokens(QStringLiteral("a"), QStringLiteral("r"), 3600'000);
        fixture.fake().on(
            "GET", QStringLiteral("/projects/p-7/context"),
            FakeService::Reply::json(
                {{"data",
                  {{"summary",
                    "A campaign memoir in twelve chapters, due to the printer in March."},
                   {"files", {{{"name", "Interview notes.md"}}, {{"name", "Timeline.xlsx"}}}}}}}));
        ArtifactPanelController panel;
        auto buffer = std::make_shared<MarkdownBuffer>(QStringLiteral(
            "# The long road\n\n## One: the first door\nWe knocked on every door in the ward.\n\n"
            "## Two: the count\nThe count ran past midnight.\n\n## Three: after\nQuiet weeks."));
        buffer->markManuscript(true);
        OpenArtifact record;
        record.id = QStringLiteral("open-1");
        record.title = QStringLiteral("The long road.md");
        record.formatHint = DocumentFormat::markdown;
        record.backendArtifactId = QStringLiteral("f-42");
        record.setArtifact(buffer);
        panel.open(record);
        buffer->setText(buffer->text() + QStringLiteral("\nAn edit."));
        ManuscriptOpenPayload payload;
        payload.projectId = QStringLiteral("p-7");
        payload.openArtifact = *panel.openRecord();

        const QSize size(1200, 760);
        Gallery::Backdrop root;
        Gallery::applyLook(&root, dark, zoom);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new StudioWorkspacePage(QStringLiteral("f-42"), payload, &panel));
        root.resize(size);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // The project's context, read.
        QTRY_COMPARE(fixture.fake().count("GET", QStringLiteral("/projects/p-7/context")), 1);
        QVERIFY(TestAwait::repliesRead(fixture.fake()));
        finishAnimations(&root);
        QVERIFY(!Gallery::save(&root,
                               QStringLiteral("studio_workspace_") + Gallery::tag(dark, zoom), size)
                     .isEmpty());
    }
};

KELD_TEST(TestGalleryStudioWorkspace);
#include "tst_gallery_studio_workspace.moc"
