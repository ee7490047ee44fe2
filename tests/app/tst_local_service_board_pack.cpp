#include "support/fixtures.h"
#include "support/test_registry.h"

#include "local-service/local_service_routes.h"
#include "services/tst_dio_client_support.h"

#include "models/deck_magazine_records.h"
#include "services/artifacts/artifact_io.h"
#include "services/artifacts/deck_magazine_io.h"
#include "services/artifacts/document_format_detector.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/chat/chat_controller.h"
#include "support/await_task.h"
#include "theme/ui/web_module.h"
#include "widgets/artifact_panel/formats/deck_artifact_view.h"
#include "widgets/artifact_panel/formats/deck_version_history.h"
#include "widgets/artifact_panel/formats/pdf_artifact_view.h"
#include "widgets/pdf_module.h"

#include <QDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace localserviceboardpacktest {

const QString kConversation = u"c-204"_s;

// The artifact cards of the conversation's answer, in the order they show.
QList<BoundArtifact> cardsOf(const QList<Message>& messages)
{
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (!it->artifacts().isEmpty()) {
            return it->artifacts();
        }
    }
    return {};
}

// The table's addresses name the local service's fixed port; the test's service listens on
// another one.
QString onService(const FakeService& api, const QString& address)
{
    return api.url(QUrl(address).path()).toString();
}

QStringList idsOf(const QList<DeckVersion>& versions)
{
    QStringList ids;
    for (const DeckVersion& version : versions) {
        ids << version.artifactId;
    }
    return ids;
}

} // namespace localserviceboardpacktest

// The board pack conversation of the local-service table: its cards open a PDF and a deck in the
// panel's views from the table's files, their links refresh from the conversation's artifacts,
// and the deck's version history lists, reverts and refuses an export as the views expect.
class TestLocalServiceBoardPack final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(u"tok-local"_s, u"tok-refresh"_s, 3600'000);
        m_services = LocalServiceRoutes::load(QDir(Fixtures::dir()));
        for (auto& [key, service] : m_services) {
            QVERIFY(service->listen());
        }
        EnvConfig::setHostOverridesForTesting(
            {m_services.at("api")->baseUrl(), m_services.at("auth")->baseUrl(),
             m_services.at("ai")->baseUrl(), m_services.at("sm")->baseUrl()});
    }

    void cleanup()
    {
        m_services.clear();
        m_fixture.tearDown();
    }

    // The answer binds the two documents with ids and fingerprints, the panel reads their kinds
    // as a PDF and a deck, and each link refreshes to itself from the conversation's artifacts.
    void theAnswerBindsAPdfAndADeck()
    {
        ChatController chat;
        TestAwait::awaitTask(chat.initializeConversation(localserviceboardpacktest::kConversation));
        QCOMPARE(chat.error(), std::optional<QString>());
        const QList<BoundArtifact> cards = localserviceboardpacktest::cardsOf(chat.messages());
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0).artifactId(), u"art-204-pdf"_s);
        QCOMPARE(cards.at(1).artifactId(), u"art-204-deck"_s);
        QCOMPARE(DocumentFormatDetector::fromKind(cards.at(0).kind()),
                 std::optional(DocumentFormat::pdf));
        QCOMPARE(DocumentFormatDetector::fromKind(cards.at(1).kind()),
                 std::optional(DocumentFormat::deck));
        ArtifactPanelController panel;
        panel.setActiveConversation(localserviceboardpacktest::kConversation);
        for (const BoundArtifact& card : cards) {
            QVERIFY(card.fingerprint());
            QVERIFY(card.downloadUrl());
            QCOMPARE(TestAwait::awaitTask(panel.refreshSignedUrl(card.artifactId())),
                     card.downloadUrl());
        }
    }

    // A turn sent from the conversation (as convert and publish send theirs) is answered there,
    // not by the chat road of another conversation.
    void aTurnFromTheConversationIsAnsweredThere()
    {
        ChatController chat;
        TestAwait::awaitTask(chat.initializeConversation(localserviceboardpacktest::kConversation));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(u"Turn the slides into a PDF"_s)));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 5000);
        QCOMPARE(chat.error(), std::optional<QString>());
        QCOMPARE(chat.conversationId(), std::optional(localserviceboardpacktest::kConversation));
        QVERIFY2(chat.messages().last().content().startsWith(u"On it"_s),
                 qPrintable(chat.messages().last().content()));
    }

    // The PDF view loads the table's file: a two-page document.
    void thePdfShowsItsPages()
    {
        FakeService& api = *m_services.at("api");
        ArtifactPanelController controller;
        PdfArtifactView view(&controller,
                             std::make_shared<PdfArtifact>(localserviceboardpacktest::onService(
                                 api, u"http://127.0.0.1:9999/files/board-pack.pdf"_s)),
                             u"Board pack.pdf"_s, u"art-204-pdf"_s);
        view.resize(520, 640);
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(!view.preview().isLoading(), 10000);
        QVERIFY2(view.canvas(), qPrintable(PdfModule::errorText()));
        QCOMPARE(view.canvas()->pageCount(), 2);
        QVERIFY(!view.canvas()->renderPage(1, 300).isNull());
    }

    // The deck page counts its slides where the deck view reads them and moves on the keys the
    // view sends. Needs the web engine.
    void theDeckCountsAndTurnsItsSlides()
    {
        if (WebModule::views() == nullptr) {
            QSKIP("No web engine here");
        }
        FakeService& api = *m_services.at("api");
        ArtifactPanelController controller;
        DeckArtifactView view(
            &controller, std::make_shared<DeckArtifact>(
                             u"art-204-deck"_s, u"Quarterly review"_s,
                             localserviceboardpacktest::onService(
                                 api, u"http://127.0.0.1:9999/files/quarterly-review.sorel.html"_s),
                             u"fp-204-deck-3"_s));
        view.resize(640, 400);
        view.show();
        QTRY_COMPARE_WITH_TIMEOUT(view.slideCount(), std::optional(4), 20000);
        QCOMPARE(view.slideIndex(), std::optional(1));
        view.navigate(true);
        QTRY_COMPARE_WITH_TIMEOUT(view.slideIndex(), std::optional(2), 5000);
    }

    // Versions: the deck's three oldest first (the history shows them newest first), the PDF's
    // two in the header menu, a revert that makes a fourth, and an export that is not ready.
    void theVersionsListRevertAndExport()
    {
        const QList<DeckVersion> deck =
            TestAwait::awaitTask(DeckMagazineIO::listDeckVersions(u"art-204-deck"_s));
        QCOMPARE(localserviceboardpacktest::idsOf(deck),
                 (QStringList{u"art-204-deck-v1"_s, u"art-204-deck-v2"_s, u"art-204-deck"_s}));
        for (const DeckVersion& version : deck) {
            QVERIFY(version.downloadUrl);
        }

        ArtifactPanelController controller;
        PreviousVersionsButton menu(&controller, u"art-204-pdf"_s,
                                    localserviceboardpacktest::kConversation);
        QTRY_COMPARE_WITH_TIMEOUT(menu.versions().size(), 2, 5000);
        QCOMPARE(menu.menuLabels(), (QStringList{u"Version 2 (current)"_s, u"Version 1"_s}));

        const DeckSaveResult reverted =
            TestAwait::awaitTask(ArtifactIO::revertDeck(u"art-204-deck"_s, u"art-204-deck-v1"_s));
        QCOMPARE(reverted.fileId, u"art-204-deck-v4"_s);
        QVERIFY(!reverted.fingerprint.isEmpty());
        const QList<DeckVersion> after =
            TestAwait::awaitTask(DeckMagazineIO::listDeckVersions(reverted.fileId));
        QCOMPARE(after.size(), 4);
        QCOMPARE(after.last().artifactId, reverted.fileId);

        bool notReady = false;
        try {
            (void)TestAwait::awaitTask(
                DeckMagazineIO::exportDeck(u"art-204-deck"_s, u"pptx"_s, std::nullopt));
        } catch (const DeckExportUnavailableException&) {
            notReady = true;
        }
        QVERIFY(notReady);
    }

private:
    DioTestSupport::Fixture m_fixture;
    LocalServiceRoutes::Services m_services;
};

KELD_TEST(TestLocalServiceBoardPack);
#include "tst_local_service_board_pack.moc"
