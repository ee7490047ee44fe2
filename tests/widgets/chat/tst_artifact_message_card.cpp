#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/screenshot.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "widgets/settle_wait.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/toast_log.h"
#include "widgets/artifact_kind_chip.h"
#include "widgets/chat/artifact_message_card.h"
#include "widgets/chat/link_cards/chat_link_environment.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

BoundArtifact artifactOf(const QString& id, const QString& kind, const QString& fileName,
                         std::optional<QString> url = std::nullopt,
                         std::optional<QString> summary = std::nullopt)
{
    return BoundArtifact({.artifactId = id,
                          .kind = kind,
                          .fileName = fileName,
                          .summary = std::move(summary),
                          .downloadUrl = std::move(url)});
}

QString labelText(const ArtifactMessageCard& card, const char* name)
{
    auto* label = card.findChild<ClampedTextLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

} // namespace

class TestArtifactMessageCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_launched.clear();
        ToastLog::clear();
        m_panel = std::make_unique<ArtifactPanelController>();
        auto& environment = ChatLinkEnvironment::current();
        environment.launch = [this](const QUrl& url) {
            m_launched << url.toString();
            return true;
        };
    }

    void cleanup()
    {
        ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults();
        m_panel.reset();
    }

    void texts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("secondLine");
        const QString signedUrl = QStringLiteral("https://x.io/f/q.pdf?sig=abc");
        QTest::newRow("csv without summary") << "csv"
                                             << "sales-2024.csv"
                                             << ""
                                             << ""
                                             << "Sales 2024"
                                             << "Spreadsheet · CSV";
        QTest::newRow("csv without extension") << "csv"
                                               << "report"
                                               << ""
                                               << ""
                                               << "Report"
                                               << "Spreadsheet";
        QTest::newRow("separators and a second word") << "pdf"
                                                      << "my__draft final.docx"
                                                      << "  "
                                                      << ""
                                                      << "My Draft Final"
                                                      << "PDF document";
        QTest::newRow("summary wins, trimmed") << "docx"
                                               << "x.docx"
                                               << "  Board memo "
                                               << ""
                                               << "Board memo"
                                               << "Word document";
        QTest::newRow("only an extension stays") << "txt"
                                                 << ".env"
                                                 << ""
                                                 << ""
                                                 << ".env"
                                                 << "Text document";
        QTest::newRow("only separators stay") << "md"
                                              << "___"
                                              << ""
                                              << ""
                                              << "___"
                                              << "Markdown document";
        QTest::newRow("signed pdf has the temporary note")
            << "pdf"
            << "q3_board-report.pdf"
            << "" << signedUrl << "Q3 Board Report"
            << "PDF document  ·  Temporary link. Open to view or download.";
        QTest::newRow("upper-case PDF kind never has the note") << "PDF"
                                                                << "q.pdf"
                                                                << "" << signedUrl << "Q"
                                                                << "PDF document";
        QTest::newRow("exp without uid is not signed") << "pdf"
                                                       << "q.pdf"
                                                       << ""
                                                       << "https://x.io/q.pdf?exp=1"
                                                       << "Q"
                                                       << "PDF document";
        QTest::newRow("signed pptx with exp and uid")
            << "pptx"
            << "deck.pptx"
            << ""
            << "https://x.io/d?exp=1&uid=2"
            << "Deck"
            << "Presentation  ·  Temporary link. Open to view or download.";
        QTest::newRow("doc is a Word document") << "doc"
                                                << "notes.doc"
                                                << ""
                                                << ""
                                                << "Notes"
                                                << "Word document";
    }

    void texts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fileName);
        QFETCH(QString, summary);
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, secondLine);
        const ArtifactMessageCard card(
            nullptr, artifactOf(QStringLiteral("a1"), kind, fileName,
                                url.isEmpty() ? std::nullopt : std::optional(url),
                                summary.isEmpty() ? std::nullopt : std::optional(summary)));
        QCOMPARE(labelText(card, "ArtifactMessageCardTitle"), title);
        QCOMPARE(labelText(card, "ArtifactMessageCardSecondLine"), secondLine);
        QCOMPARE(card.accessibleName(), title);
        QCOMPARE(card.findChild<QWidget*>(QStringLiteral("ArtifactMessageCardTexts"))->toolTip(),
                 fileName);
    }

    void docKindHasTheGenericGlyph()
    {
        const ArtifactMessageCard card(nullptr, artifactOf("a", "doc", "n.doc"));
        QCOMPARE(card.findChild<ArtifactKindChip*>()->icon().codePoint,
                 ArtifactKindChip::iconForKind(QStringLiteral("zip")).codePoint);
    }

    // At 840 pixels and wider a known format opens in the panel; narrower windows, unknown
    // formats and non-web addresses go to the outside application, and only web links launch.
    void opensByWidthAndFormat_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("inPanel");
        QTest::addColumn<bool>("launched");
        const QString pdf = QStringLiteral("https://x.io/files/q.pdf");
        QTest::newRow("pdf at 840 opens in the panel") << 840 << "pdf" << pdf << true << false;
        QTest::newRow("pdf at 839 opens outside") << 839 << "pdf" << pdf << false << true;
        QTest::newRow("unknown kind and address opens outside")
            << 1200 << "zip"
            << "https://x.io/files/a.zip" << false << true;
        QTest::newRow("file: link never launches") << 1200 << "pdf"
                                                   << "file:///etc/passwd" << false << false;
        QTest::newRow("javascript: link never launches") << 600 << "pdf"
                                                         << "javascript:alert(1)" << false << false;
        QTest::newRow("custom scheme never launches")
            << 600 << "zip"
            << "keld-internal://open/a.zip" << false << false;
    }

    void opensByWidthAndFormat()
    {
        QFETCH(int, width);
        QFETCH(QString, kind);
        QFETCH(QString, url);
        QFETCH(bool, inPanel);
        QFETCH(bool, launched);
        QWidget window;
        window.resize(width, 400);
        auto* card = new ArtifactMessageCard(m_panel.get(),
                                             artifactOf("a7", kind, "q." + kind, url), &window);
        card->setGeometry(10, 10, 300, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 30));
        QTRY_COMPARE(m_panel->isShown(), inPanel);
        QCOMPARE(m_launched.isEmpty(), !launched);
        if (launched) {
            QCOMPARE(m_launched, QStringList{url});
        }
        QCOMPARE(card->isHighlighted(), inPanel);
        QVERIFY(shownToastTitles().isEmpty());
    }

    void missingLinkIsRefreshedFromTheBinding()
    {
        ChatLinkEnvironment::current().isExpanded = [](const QWidget*) { return true; };
        // The refreshed address is served by the loopback service.
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("GET", QStringLiteral("/files/fresh.csv"),
                        FakeService::Reply::bytes("name,email\nAda,ada@x\n"));
        const QString fresh = service.fake.url(QStringLiteral("/files/fresh.csv?sig=s")).toString();
        // The conversation's bindings as the service holds them now.
        service.fake.on("GET", QStringLiteral("/conversations/c1/artifacts"),
                        FakeService::Reply::json({{"artifacts",
                                                   {{{"artifactId", "a9"},
                                                     {"kind", "csv"},
                                                     {"fileName", "fresh.csv"},
                                                     {"downloadUrl", fresh.toStdString()}}}}}));
        m_panel->setActiveConversation(QStringLiteral("c1"));
        m_panel->bindToConversation(QStringLiteral("c1"),
                                    artifactOf("a9", "csv", "fresh.csv", fresh));
        QWidget window;
        window.resize(1000, 400);
        auto* card =
            new ArtifactMessageCard(m_panel.get(), artifactOf("a9", "csv", "fresh.csv"), &window);
        card->setGeometry(0, 0, 300, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 30));
        QTRY_COMPARE(m_panel->openArtifact().value_or(QString()), QStringLiteral("a9"));
        // It opens as the conversation's stored document, not as a bare address.
        QVERIFY(m_panel->openRecord());
        QCOMPARE(m_panel->openRecord()->backendArtifactId,
                 std::optional<QString>(QStringLiteral("a9")));
        QCOMPARE(m_panel->openRecord()->openedFromConversationId,
                 std::optional<QString>(QStringLiteral("c1")));
        QVERIFY(m_panel->isShown());
        QVERIFY(!m_panel->isLoading());
        QCOMPARE(service.fake.count("GET", QStringLiteral("/files/fresh.csv")), 1);
        QVERIFY(shownToastTitles().isEmpty());
    }

    void noLinkAndNoFreshLinkShowsTheToast_data()
    {
        QTest::addColumn<QString>("artifactId");
        QTest::newRow("no id: at once") << "";
        QTest::newRow("id without a binding") << "a3";
    }

    void noLinkAndNoFreshLinkShowsTheToast()
    {
        QFETCH(QString, artifactId);
        // The refresh asks the loopback service, which knows no version of the artifact.
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        ChatLinkEnvironment::current().isExpanded = [](const QWidget*) { return true; };
        auto* page = new QWidget;
        auto* card =
            new ArtifactMessageCard(m_panel.get(), artifactOf(artifactId, "pdf", "q.pdf"), page);
        card->setGeometry(0, 0, 300, 60);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 500)));
        QVERIFY(host);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 30));
        QTRY_COMPARE(shownToastTitles(), QStringList{ArtifactMessageCard::linkTimedOutTitle()});
        QVERIFY(!m_panel->isShown());
        QVERIFY(m_launched.isEmpty());
        QCOMPARE(ToastLog::entries().constLast().message,
                 QStringLiteral("Couldn't refresh it right now. Try again in a moment."));
    }

    void highlightFollowsThePanel()
    {
        ArtifactMessageCard card(m_panel.get(),
                                 artifactOf("a5", "md", "n.md", "https://x.io/n.md"));
        QVERIFY(!card.isHighlighted());
        m_panel->open(QStringLiteral("a5"));
        QVERIFY(card.isHighlighted());
        QCOMPARE(card.decoration().borderColor, QColor::fromRgba(0xFFD97548));
        m_panel->open(QStringLiteral("other"));
        QVERIFY(!card.isHighlighted());
        QVERIFY(card.decoration().borderColor != QColor::fromRgba(0xFFD97548));
        // An empty id never matches, whatever the panel shows.
        ArtifactMessageCard blank(m_panel.get(), artifactOf("", "md", "n.md"));
        m_panel->open(QString());
        QVERIFY(!blank.isHighlighted());
    }

    void gallery_data() { Gallery::addLookRows(); }

    // A stack of cards: plain, summarised, temporary link, highlighted and hovered.
    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        auto page = std::make_unique<Gallery::Backdrop>();
        auto* column = new QVBoxLayout(page.get());
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(10);
        const auto add = [&](BoundArtifact artifact) {
            auto* card = new ArtifactMessageCard(m_panel.get(), std::move(artifact), page.get());
            column->addWidget(card);
            return card;
        };
        add(artifactOf("g1", "csv", "sales-2024.csv", "https://x.io/sales-2024.csv"));
        add(artifactOf("g2", "pdf", "q3_board-report.pdf", "https://x.io/f/q3.pdf?sig=abc"));
        add(artifactOf("g3", "docx", "memo.docx", "https://x.io/memo.docx",
                       QStringLiteral("Supplier renegotiation memo: three options for the spring "
                                      "produce contract, with costs and risks side by side")));
        m_panel->open(QStringLiteral("g4"));
        add(artifactOf("g4", "deck", "spring-menu-launch.sorel.html", "https://x.io/d.sorel.html"));
        auto* hovered = add(artifactOf("g5", "image", "patio_mockup.png", "https://x.io/p.png"));
        add(artifactOf("g6", "magazine", "harbor-news.magazine.html", "https://x.io/m.html"));
        column->addStretch(1);
        Gallery::applyLook(page.get(), dark, zoom);
        page->resize(560, 560);
        page->show();
        Gallery::hover(hovered);
        QVERIFY(SettleWait::finished(page.get()));
        QVERIFY(hovered->isHovered());
        const QString folder = qEnvironmentVariableIsSet("KELD_GALLERY_DIR")
                                   ? qEnvironmentVariable("KELD_GALLERY_DIR")
                                   : Gallery::folder();
        const QString file = Screenshot::save(
            page.get(), QStringLiteral("artifact_cards_") + Gallery::tag(dark, zoom),
            QSize(560, 560), folder);
        QVERIFY(!file.isEmpty());
        qInfo("%s", qPrintable(file));
    }

private:
    std::unique_ptr<ArtifactPanelController> m_panel;
    QStringList m_launched;
};

KELD_TEST(TestArtifactMessageCard);
#include "tst_artifact_message_card.moc"
