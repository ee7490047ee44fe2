#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "pages/studio/studio_workspace_page.h"
#include "theme/app_fonts.h"

#include <QTest>
#include <QVBoxLayout>

class TestGalleryStudioWorkspace final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void workspace_data() { Gallery::addLookRows(); }

    void workspace()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for the workspace");
        }
        const QSize size(1000, 700);
        Gallery::Backdrop root;
        Gallery::applyLook(&root, dark, zoom);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new StudioWorkspacePage(QStringLiteral("f-42"),
                                                  ManuscriptOpenPayload{QStringLiteral("p-7")}));
        root.resize(size);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QTest::qWait(200);
        QVERIFY(!Gallery::save(&root,
                               QStringLiteral("studio_workspace_") + Gallery::tag(dark, zoom), size)
                     .isEmpty());
    }
};

KELD_TEST(TestGalleryStudioWorkspace);
#include "tst_gallery_studio_workspace.moc"
