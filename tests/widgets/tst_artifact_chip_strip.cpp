#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "models/bound_artifact.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/artifact_card_stack.h"
#include "widgets/artifact_detach_button.h"
#include "widgets/artifact_kind_chip.h"
#include "widgets/bound_artifact_actions.h"
#include "widgets/bound_artifact_chip_strip.h"
#include "widgets/bound_artifact_preview_card.h"
#include "widgets/bound_artifacts_sheet.h"
#include "widgets/chat/artifact_message_card.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

const QString kConvId = QStringLiteral("conv-1");

BoundArtifact artifact(int i, const QString& kind = QStringLiteral("markdown"),
                       std::optional<QString> url = QStringLiteral("https://files.example/d.md"))
{
    return BoundArtifact({.artifactId = QStringLiteral("a%1").arg(i),
                          .kind = kind,
                          .fileName = QStringLiteral("Brief %1.md").arg(i),
                          .role = BoundArtifactRole::Created,
                          .downloadUrl = std::move(url)});
}

void bind(ArtifactPanelController& panel, int count,
          std::optional<QString> url = QStringLiteral("https://files.example/d.md"))
{
    for (int i = 1; i <= count; ++i) {
        panel.bindToConversation(kConvId, artifact(i, QStringLiteral("markdown"), url));
    }
}

// The loopback service's address in place of the "{base}" a scripted text names.
QString chipStripWithBase(QString text, const FakeService& fake)
{
    return text.replace(QStringLiteral("{base}"), fake.baseUrl());
}

} // namespace

class TestArtifactChipStrip final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Bindings, fetches and detaches reach the loopback service.
    void init()
    {
        m_host = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_host->isListening());
    }
    void cleanup() { m_host.reset(); }

    void kindGlyph_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("markdown") << "markdown"
                                  << "file-text";
        QTest::newRow("upper-case PDF") << "PDF"
                                        << "file-text";
        QTest::newRow("docx") << "docx"
                              << "file-text";
        QTest::newRow("doc is not in the table") << "doc"
                                                 << "file";
        QTest::newRow("xlsx") << "xlsx"
                              << "table";
        QTest::newRow("deck") << "deck"
                              << "presentation";
        QTest::newRow("magazine") << "magazine"
                                  << "book-open";
        QTest::newRow("image") << "image"
                               << "image";
        QTest::newRow("video") << "video"
                               << "film";
        QTest::newRow("audio") << "audio"
                               << "music";
        QTest::newRow("unknown") << "zip"
                                 << "file";
    }
    void kindGlyph()
    {
        QFETCH(QString, kind);
        QFETCH(QString, glyph);
        QCOMPARE(QString::fromLatin1(ArtifactKindChip::iconForKind(kind).name), glyph);
    }

    // The document lists' table differs from the card glyph's: "pptx" is a text document there.
    void documentGlyph_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("csv") << "CSV"
                             << "file-spreadsheet";
        QTest::newRow("xlsx") << "xlsx"
                              << "sheet";
        QTest::newRow("pptx") << "pptx"
                              << "file-text";
        QTest::newRow("txt") << "txt"
                             << "file-text";
        QTest::newRow("md") << "md"
                            << "file-text";
        QTest::newRow("deck") << "deck"
                              << "presentation";
        QTest::newRow("audio") << "audio"
                               << "music";
        QTest::newRow("xls") << "xls"
                             << "file";
    }
    void documentGlyph()
    {
        QFETCH(QString, kind);
        QFETCH(QString, glyph);
        QCOMPARE(QString::fromLatin1(ArtifactKindChip::documentIconForKind(kind).name), glyph);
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
        auto* owned = new BoundArtifactChipStrip(&panel, kConvId);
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
        BoundArtifactChipStrip strip(&panel, kConvId);
        strip.resize(900, 50);
        strip.show();
        auto cards = strip.findChildren<BoundArtifactPreviewCard*>();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.first()->detachButton()->toolTip(), QStringLiteral("Detach"));
        cards.first()->detachButton()->click();
        QCOMPARE(panel.boundFor(kConvId).size(), 1);
        QTRY_COMPARE(strip.shownArtifactIds(), QList<QString>{QStringLiteral("a2")});
        panel.unbindFromConversation(kConvId, QStringLiteral("a2"));
        QTRY_VERIFY(!strip.isVisible());
    }

    // With a download URL: the format from the kind, else from the URL.
    void openFromTheDownloadUrl_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("format");
        QTest::newRow("deck kind wins over a markdown URL")
            << "deck"
            << "{base}/files/slides.md" << int(DocumentFormat::deck);
        QTest::newRow("kind without a format: from the URL")
            << "spreadsheet"
            << "{base}/files/leads.csv?sig=1" << int(DocumentFormat::csv);
        QTest::newRow("markdown") << "markdown"
                                  << "{base}/files/x" << int(DocumentFormat::markdown);
    }
    void openFromTheDownloadUrl()
    {
        QFETCH(QString, kind);
        QFETCH(QString, url);
        QFETCH(int, format);
        url = chipStripWithBase(url, m_host->fake);
        m_host->fake.on("GET", "/files/leads.csv", Reply::bytes("name,email\nAda,ada@x\n"));
        m_host->fake.on("GET", "/files/x", Reply::bytes("# Brief"));
        ArtifactPanelController panel;
        panel.bindToConversation(kConvId, artifact(1, kind, url));
        BoundArtifactChipStrip strip(&panel, kConvId);
        strip.resize(900, 50);
        strip.show();
        auto* card = strip.findChild<BoundArtifactPreviewCard*>();
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(8, card->height() / 2));
        QTRY_VERIFY(panel.openRecord().has_value());
        const OpenArtifact& open = *panel.openRecord();
        QCOMPARE(open.url, url);
        QCOMPARE(open.title, QStringLiteral("Brief 1.md"));
        QCOMPARE(int(open.formatHint.value()), format);
        QCOMPARE(open.backendArtifactId.value_or(QString()), QStringLiteral("a1"));
        QCOMPARE(open.openedFromConversationId.value_or(QString()), kConvId);
        QVERIFY(!panel.isLoading());
        // No library fetch for a document that has its URL.
        QCOMPARE(m_host->fake.count("GET", "/documents/a1"), 0);
    }

    void anUnknownFormatEndsTheLoad()
    {
        // Neither the kind nor the address tells the format, and the body is empty: there is
        // nothing to tell it from, and the load ends with the fetch's error.
        m_host->fake.on("GET", "/files/download", Reply::bytes(QByteArray()));
        ArtifactPanelController panel;
        const QString url = m_host->fake.url(QStringLiteral("/files/download")).toString();
        const BoundArtifact odd = artifact(1, QStringLiteral("blob"), url);
        TestAwait::awaitTask(BoundArtifactActions::load(&panel, kConvId, odd));
        QVERIFY(!panel.isLoading());
        QVERIFY(!panel.hasOpenArtifact());
        QCOMPARE(panel.errorText(), QStringLiteral("Empty response body for ") + url);
    }

    // Without a download URL the library document is fetched by the artifact id.
    void openWithoutADownloadUrl_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("opened"); // the URL opened, empty: the processing message
        QTest::addColumn<QString>("title");
        const auto doc = [](const char* name, const char* url) {
            Json d{{"id", "a1"}, {"fileName", name}, {"createdAt", "2026-03-01T10:00:00Z"}};
            if (url) {
                d["documentUrl"] = url;
            }
            return QByteArray::fromStdString(Json{{"status", "success"}, {"data", d}}.dump());
        };
        QTest::newRow("has a URL by now")
            << 200 << doc("Leads (final).csv", "{base}/files/a1.csv") << "{base}/files/a1.csv"
            << "Leads (final).csv";
        QTest::newRow("document without a name keeps the artifact's")
            << 200 << doc("", "{base}/files/a1.csv") << "{base}/files/a1.csv"
            << "Brief 1.md";
        QTest::newRow("still no URL") << 200 << doc("x.csv", nullptr) << ""
                                      << "";
        QTest::newRow("an empty URL") << 200 << doc("x.csv", "") << ""
                                      << "";
        QTest::newRow("no such document") << 200 << QByteArray(R"({"status":"error"})") << ""
                                          << "";
        QTest::newRow("500 counts as no URL") << 500 << QByteArray() << ""
                                              << "";
        QTest::newRow("malformed counts as no URL") << 200 << QByteArray("{\"data\":") << ""
                                                    << "";
    }
    void openWithoutADownloadUrl()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, opened);
        QFETCH(QString, title);
        body = chipStripWithBase(QString::fromUtf8(body), m_host->fake).toUtf8();
        opened = chipStripWithBase(opened, m_host->fake);
        m_host->fake.on("GET", "/documents/a1", Reply::bytes(body, status, "application/json"));
        m_host->fake.on("GET", "/files/a1.csv", Reply::bytes("name,email\nAda,ada@x\n"));
        ArtifactPanelController panel;
        const BoundArtifact pending = artifact(1, QStringLiteral("csv"), std::nullopt);
        QCoro::Task<void> opening = BoundArtifactActions::load(&panel, kConvId, pending);
        QVERIFY(panel.isLoading());
        QCOMPARE(panel.loadingTitle(), QStringLiteral("Brief 1.md"));
        TestAwait::awaitTask(std::move(opening));
        QVERIFY(!panel.isLoading());
        if (opened.isEmpty()) {
            QVERIFY(!panel.hasOpenArtifact());
            QCOMPARE(panel.errorText(), BoundArtifactActions::stillProcessingText());
            return;
        }
        QVERIFY(panel.openRecord());
        QCOMPARE(panel.openRecord()->url, opened);
        QCOMPARE(panel.openRecord()->title, title);
        QCOMPARE(panel.openRecord()->formatHint, std::optional(DocumentFormat::csv));
        QCOMPARE(panel.openRecord()->backendArtifactId.value_or(QString()), QStringLiteral("a1"));
        QCOMPARE(panel.openRecord()->openedFromConversationId.value_or(QString()), kConvId);
    }

    // The chip that started the fetch is gone when the document arrives: the opening still
    // ends the panel's loading state. A load begun meanwhile is left alone.
    void theFetchOutlivesTheChip_data()
    {
        QTest::addColumn<bool>("hasUrl");
        QTest::addColumn<bool>("newerLoad");
        QTest::newRow("document arrives") << true << false;
        QTest::newRow("still processing") << false << false;
        QTest::newRow("a newer load owns the panel") << true << true;
    }
    void theFetchOutlivesTheChip()
    {
        QFETCH(bool, hasUrl);
        QFETCH(bool, newerLoad);
        Json d{{"id", "a1"}, {"fileName", "Leads.csv"}, {"createdAt", "2026-03-01T10:00:00Z"}};
        if (hasUrl) {
            d["documentUrl"] =
                m_host->fake.url(QStringLiteral("/files/a1.csv")).toString().toStdString();
        }
        m_host->fake.on("GET", "/files/a1.csv", Reply::bytes("name,email\nAda,ada@x\n"));
        m_host->fake.on("GET", "/documents/a1",
                        Reply::json(Json{{"status", "success"}, {"data", d}})
                            .withDelay(std::chrono::milliseconds(250)));
        ArtifactPanelController panel;
        panel.bindToConversation(kConvId, artifact(1, QStringLiteral("csv"), std::nullopt));
        auto strip = std::make_unique<BoundArtifactChipStrip>(&panel, kConvId);
        strip->resize(900, 50);
        strip->show();
        auto* card = strip->findChild<BoundArtifactPreviewCard*>();
        QVERIFY(card);
        QTest::mouseClick(card->openAffordance(), Qt::LeftButton, {},
                          card->openAffordance()->rect().center());
        QVERIFY(panel.isLoading());
        QCOMPARE(panel.loadingTitle(), QStringLiteral("Brief 1.md"));
        strip.reset();
        if (newerLoad) {
            panel.beginLoading(QStringLiteral("Another document"));
        }
        QTRY_COMPARE(m_host->fake.count("GET", "/documents/a1"), 1);
        if (newerLoad) {
            // The strip's fetch is answered 250 ms after it arrived; nothing to wait on once the
            // strip is gone, so the window outlasts the answer.
            QTest::qWait(400);
            QVERIFY(panel.isLoading());
            QCOMPARE(panel.loadingTitle(), QStringLiteral("Another document"));
            QVERIFY(!panel.hasOpenArtifact());
            return;
        }
        QTRY_VERIFY(!panel.isLoading());
        QCOMPARE(panel.hasOpenArtifact(), hasUrl);
        if (!hasUrl) {
            QCOMPARE(panel.errorText(), BoundArtifactActions::stillProcessingText());
        }
    }

    void detachSendsDelete()
    {
        ArtifactPanelController panel;
        bind(panel, 1);
        BoundArtifactChipStrip strip(&panel, kConvId);
        strip.show();
        auto* card = strip.findChild<BoundArtifactPreviewCard*>();
        QVERIFY(card);
        card->detachButton()->click();
        QVERIFY(panel.boundFor(kConvId).isEmpty());
        QTRY_COMPARE(m_host->fake.count("DELETE", "/conversations/conv-1/artifacts/a1"), 1);
        QTRY_VERIFY(strip.findChildren<BoundArtifactPreviewCard*>().isEmpty());
        QVERIFY(!panel.hasOpenArtifact());
    }

    // The sheet follows the bindings; "Open" closes it before the document opens.
    void sheetFollowsTheBindingsAndClosesBeforeOpening()
    {
        m_host->fake.on("GET", "/files/d.md", Reply::bytes("# Brief"));
        ArtifactPanelController panel;
        bind(panel, 6, m_host->fake.url(QStringLiteral("/files/d.md")).toString());
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> window(openOverlayWindow(page, {1000, 760}));
        QVERIFY(window);
        BoundArtifactsSheet::show(page, &panel, kConvId);
        auto* sheet = window->findChild<BoundArtifactsSheet*>();
        QVERIFY(sheet);
        QCOMPARE(sheet->rows().size(), 6);
        auto* detach = sheet->rows().at(1)->findChild<ArtifactDetachButton*>();
        QVERIFY(detach);
        detach->click();
        QTRY_COMPARE(sheet->rows().size(), 5);
        QCOMPARE(sheet->countText().left(2), QStringLiteral("5 "));
        QTRY_COMPARE(m_host->fake.count("DELETE", "/conversations/conv-1/artifacts/a2"), 1);

        QPointer<ElegantRoute> route = ElegantRoute::of(sheet);
        QVERIFY(route);
        auto* open =
            sheet->rows().at(2)->findChild<QWidget*>(QStringLiteral("BoundArtifactSheetOpen"));
        QVERIFY(open);
        QTest::mouseClick(open, Qt::LeftButton, {}, open->rect().center());
        QVERIFY(!route || route->isFinished());
        QTRY_VERIFY(panel.openRecord().has_value());
        QCOMPARE(panel.openRecord()->backendArtifactId.value_or(QString()), QStringLiteral("a4"));
        QTRY_VERIFY(!window->findChild<BoundArtifactsSheet*>());
    }

    void sheetListsEveryDocument()
    {
        ArtifactPanelController panel;
        bind(panel, 6);
        BoundArtifactsSheet sheet(&panel, kConvId);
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
        QTest::newRow("markdown") << "md"
                                  << "a.md"
                                  << "Markdown document";
        QTest::newRow("spreadsheet adds the extension") << "csv"
                                                        << "leads.csv"
                                                        << "Spreadsheet · CSV";
        QTest::newRow("image without extension") << "image"
                                                 << "photo"
                                                 << "Image";
        QTest::newRow("deck") << "pptx"
                              << "q3.pptx"
                              << "Presentation";
        QTest::newRow("unknown") << "zip"
                                 << "x.zip"
                                 << "File";
    }
    void cardDescriptor()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fileName);
        QFETCH(QString, descriptor);
        const BoundArtifact a(
            {.artifactId = QStringLiteral("x"), .kind = kind, .fileName = fileName});
        QCOMPARE(ArtifactMessageCard::descriptorFor(a), descriptor);
    }

private:
    std::unique_ptr<LoopbackServiceHost> m_host;
};

KELD_TEST(TestArtifactChipStrip);
#include "tst_artifact_chip_strip.moc"
