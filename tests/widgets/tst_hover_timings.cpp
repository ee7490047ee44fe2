#include "support/test_registry.h"

#include "models/bound_artifact.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/ink_tap_surface.h"
#include "widgets/artifact_detach_button.h"
#include "widgets/bound_artifact_chip_strip.h"
#include "widgets/bound_artifact_preview_card.h"
#include "widgets/bound_artifacts_sheet.h"
#include "widgets/markdown/code_block_copy_wrapper.h"

#include <QEnterEvent>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kHoverConversation = QStringLiteral("conv-1");

void hoverTimingsBind(ArtifactPanelController& panel, int count)
{
    for (int i = 1; i <= count; ++i) {
        panel.bindToConversation(
            kHoverConversation,
            BoundArtifact({.artifactId = QStringLiteral("a%1").arg(i),
                           .kind = QStringLiteral("markdown"),
                           .fileName = QStringLiteral("Brief %1.md").arg(i),
                           .role = BoundArtifactRole::Created,
                           .downloadUrl = QStringLiteral("https://files.example/d.md")}));
    }
}

} // namespace

class TestHoverTimings final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QToolTip::hideText(); }

    void tooltipShowsAfterItsOwnWait_data();
    void tooltipShowsAfterItsOwnWait();
    void boundArtifactHighlightsFadeIn80Ms();
};

void TestHoverTimings::tooltipShowsAfterItsOwnWait_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("detach cross") << "detach"
                                  << "Detach";
    QTest::newRow("code block copy button") << "copy"
                                            << "Copy";
}

void TestHoverTimings::tooltipShowsAfterItsOwnWait()
{
    QFETCH(QString, control);
    QFETCH(QString, tooltip);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QWidget* button = nullptr;
    if (control == QLatin1String("detach")) {
        button = new ArtifactDetachButton([] {});
    } else {
        button = new CodeBlockCopyWrapper(QStringLiteral("x = 1\n"));
    }
    layout->addWidget(button);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The wait is the control's own, not the platform's wake-up delay.
    DelayedTooltip* delayed = DelayedTooltip::of(button);
    QVERIFY(delayed);
    QCOMPARE(delayed->delayMs(), 400);

    const QPoint local = button->rect().center();
    const QPoint global = button->mapToGlobal(local);
    QEnterEvent enter(local, local, global);
    QApplication::sendEvent(button, &enter);
    QVERIFY(delayed->isPending());
    // The platform's own tooltip request is swallowed: only the wait shows the text.
    QHelpEvent help(QEvent::ToolTip, local, global);
    QApplication::sendEvent(button, &help);
    QVERIFY(!QToolTip::isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
    QCOMPARE(QToolTip::text(), tooltip);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QVERIFY(!delayed->isPending());
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
}

void TestHoverTimings::boundArtifactHighlightsFadeIn80Ms()
{
    ArtifactPanelController panel;
    hoverTimingsBind(panel, 6);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* strip = new BoundArtifactChipStrip(&panel, kHoverConversation);
    column->addWidget(strip);
    window.resize(900, 80);
    window.show();
    BoundArtifactsSheet sheet(&panel, kHoverConversation);

    auto* card = strip->findChild<BoundArtifactPreviewCard*>();
    QVERIFY(card);
    auto* open = card->findChild<InkTapSurface*>(QStringLiteral("BoundArtifactOpenAffordance"));
    QVERIFY(open);
    auto* more = qobject_cast<InkTapSurface*>(strip->moreChip());
    QVERIFY(more);
    QVERIFY(!sheet.rows().isEmpty());
    auto* row = qobject_cast<InkTapSurface*>(sheet.rows().first());
    QVERIFY(row);

    const QList<std::pair<const char*, InkTapSurface*>> controls{
        {"chip", card}, {"open pill", open}, {"more chip", more}, {"sheet row", row}};
    for (const auto& [name, surface] : controls) {
        QVERIFY2(surface->hoverFadeMs() == 80, name);
    }
}

KELD_TEST(TestHoverTimings);
#include "tst_hover_timings.moc"
