#include "support/test_registry.h"

#include "models/bound_artifact.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/artifact_card_stack.h"
#include "widgets/artifact_detach_button.h"
#include "widgets/artifact_kind_chip.h"
#include "widgets/bound_artifact_chip_strip.h"
#include "widgets/bound_artifact_preview_card.h"
#include "widgets/bound_artifacts_sheet.h"
#include "widgets/chat/artifact_message_card.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kConversation = QStringLiteral("conv-1");

BoundArtifact artifact(int i, const QString& kind = QStringLiteral("markdown"),
                       std::optional<QString> url = QStringLiteral("https://files.example/d.md"))
{
    return BoundArtifact({.artifactId = QStringLiteral("a%1").arg(i),
                          .kind = kind,
                          .fileName = QStringLiteral("Brief %1.md").arg(i),
                          .role = BoundArtifactRole::Created,
                          .downloadUrl = std::move(url)});
}

void bind(ArtifactPanelController& panel, int count)
{
    for (int i = 1; i <= count; ++i) {
        panel.bindToConversation(kConversation, artifact(i));
    }
}

} // namespace

class TestArtifactChipStrip final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kindGlyph_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("markdown") << "markdown" << "file-text";
        QTest::newRow("upper-case PDF") << "PDF" << "file-text";
        QTest::newRow("docx") << "docx" << "file-text";
        QTest::newRow("doc is not in the table") << "doc" << "file";
        QTest::newRow("xlsx") << "xlsx" << "table";
        QTest::newRow("deck") << "deck" << "presentation";
        QTest::newRow("magazine") << "magazine" << "book-open";
        QTest::newRow("image") << "image" << "image";
        QTest::newRow("video") << "video" << "film";
        QTest::newRow("audio") << "audio" << "music";
        QTest::newRow("unknown") << "zip" << "file";
    }
    void kindGlyph()
    {
        QFETCH(QString, kind);
        QFETCH(QString, glyph);
        QCOMPARE(QString::fromLatin1(ArtifactKindChip::iconForKind(kind).name), glyph);
    }

    void stripShowsUpToFour_data()
    {
        QTest::addColumn<int>("bound");
        QTest::addColumn<int>("chips");
        QTest::addColumn<QString>("more");
        QTest::newRow("none: hidden") << 0 << 0 << "";
        QTest::newRow("exactly one") << 1 << 1 << "";
        QTest::newRow("four fit") << 4 << 4 << "";
        QTest::newRow("six") << 6 << 4 << "+2 more";
    }
    void stripShowsUpToFour()
    {
        QFETCH(int, bound);
        QFETCH(int, chips);
        QFETCH(QString, more);
        ArtifactPanelController panel;
        bind(panel, bound);
        // Inside a shown window, as above a composer: the strip hides itself when empty.
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* owned = new BoundArtifactChipStrip(&panel, kConversation);
        column->addWidget(owned);
        window.resize(900, 80);
        window.show();
        BoundArtifactChipStrip& strip = *owned;
        QCOMPARE(strip.isVisible(), bound > 0);
        QCOMPARE(strip.shownArtifactIds().size(), chips);
        QCOMPARE(strip.findChildren<BoundArtifactPreviewCard*>().size(), chips);
        QCOMPARE(strip.moreText(), more);
        QCOMPARE(strip.moreChip() != nullptr, !more.isEmpty());
    }

    void detachRemovesTheChip()
    {
        ArtifactPanelController panel;
        bind(panel, 2);
        BoundArtifactChipStrip strip(&panel, kConversation);
        strip.resize(900, 50);
        strip.show();
        auto cards = strip.findChildren<BoundArtifactPreviewCard*>();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.first()->detachButton()->toolTip(), QStringLiteral("Detach"));
        cards.first()->detachButton()->click();
        QCOMPARE(panel.boundFor(kConversation).size(), 1);
        QTRY_COMPARE(strip.shownArtifactIds(), QList<QString>{QStringLiteral("a2")});
        panel.unbindFromConversation(kConversation, QStringLiteral("a2"));
        QTRY_VERIFY(!strip.isVisible());
    }

    void tapOpensOnlyWithADownloadUrl()
    {
        ArtifactPanelController panel;
        panel.bindToConversation(kConversation, artifact(1, QStringLiteral("csv"), std::nullopt));
        panel.bindToConversation(kConversation, artifact(2));
        BoundArtifactChipStrip strip(&panel, kConversation);
        strip.resize(900, 50);
        strip.show();
        auto cards = strip.findChildren<BoundArtifactPreviewCard*>();
        QCOMPARE(cards.size(), 2);
        QTest::mouseClick(cards.at(0), Qt::LeftButton, {}, QPoint(8, cards.at(0)->height() / 2));
        QVERIFY(!panel.hasOpenArtifact());
        QTest::mouseClick(cards.at(1), Qt::LeftButton, {}, QPoint(8, cards.at(1)->height() / 2));
        QCOMPARE(panel.openArtifact(), std::optional<QString>(QStringLiteral("a2")));
    }

    void sheetListsEveryDocument()
    {
        ArtifactPanelController panel;
        bind(panel, 6);
        BoundArtifactsSheet sheet(&panel, kConversation);
        QCOMPARE(sheet.rows().size(), 6);
        QCOMPARE(sheet.countText(),
                 QStringLiteral("6 bound — the agent has these in scope when it responds."));
        auto* meta = sheet.rows().first()->findChild<StyledTextLabel*>(
            QStringLiteral("BoundArtifactSheetRowMeta"));
        QVERIFY(meta);
        QCOMPARE(meta->text(), QStringLiteral("markdown · created"));

        BoundArtifactsSheet empty(&panel, QStringLiteral("other"));
        QVERIFY(empty.rows().isEmpty());
        QVERIFY(empty.findChild<StyledTextLabel*>(QStringLiteral("BoundArtifactsSheetEmpty")));
        QCOMPARE(empty.countText().left(2), QStringLiteral("0 "));
    }

    void cardStackRuleOnlyForSeveral()
    {
        ArtifactPanelController panel;
        ArtifactCardStack none(&panel, {});
        QVERIFY(none.cards().isEmpty());
        ArtifactCardStack one(&panel, {artifact(1)});
        QCOMPARE(one.cards().size(), 1);
        QVERIFY(!one.hasRule());
        ArtifactCardStack two(&panel, {artifact(1), artifact(2, QStringLiteral("csv"))});
        QCOMPARE(two.cards().size(), 2);
        QVERIFY(two.hasRule());
    }

    void cardDescriptor_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("descriptor");
        QTest::newRow("markdown") << "md" << "a.md" << "Markdown document";
        QTest::newRow("spreadsheet adds the extension") << "csv" << "leads.csv"
                                                        << "Spreadsheet · CSV";
        QTest::newRow("image without extension") << "image" << "photo" << "Image";
        QTest::newRow("deck") << "pptx" << "q3.pptx" << "Presentation";
        QTest::newRow("unknown") << "zip" << "x.zip" << "File";
    }
    void cardDescriptor()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fileName);
        QFETCH(QString, descriptor);
        const BoundArtifact a({.artifactId = QStringLiteral("x"), .kind = kind, .fileName = fileName});
        QCOMPARE(ArtifactMessageCard::descriptorFor(a), descriptor);
    }
};

KELD_TEST(TestArtifactChipStrip);
#include "tst_artifact_chip_strip.moc"
