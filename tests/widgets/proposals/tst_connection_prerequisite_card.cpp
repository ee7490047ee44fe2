#include "support/test_registry.h"

#include "prerequisite_test_support.h"
#include "proposal_test_support.h"

#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/prerequisite_connect_tile.h"

#include <QTest>

#include <memory>

using namespace ChatTestSupport;
using namespace PrerequisiteTest;
using namespace Qt::Literals::StringLiterals;

// What only the connection prerequisite does; what it shares with the other kinds is in
// TestPrerequisiteCards.
class TestConnectionPrerequisiteCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void providerLabels_data();
    void providerLabels();
    void secondTapWhileConnectingStartsNothing();
    void redrawKeepsTheConnectedTile();

private:
    Env m_env;
    PrerequisiteCardWindow<ConnectionPrerequisiteCard> m_body{u"connection"_s};
};

void TestConnectionPrerequisiteCard::init()
{
    QVERIFY(m_env.setUp());
    m_body.controller = HitlPayloadController();
}

void TestConnectionPrerequisiteCard::cleanup()
{
    m_body.reset();
    m_env.tearDown();
}

void TestConnectionPrerequisiteCard::providerLabels_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("label");
    ProposalTest::addTextRow("table is matched without case", {"YouTube", "YouTube"});
    ProposalTest::addTextRow("account word", {"connection", "this account"});
    ProposalTest::addTextRow("csv upload", {"manual_csv", "CSV upload"});
    ProposalTest::addTextRow("webhook", {"WEBHOOK_GENERIC", "Webhook"});
    ProposalTest::addTextRow("unknown is split at underscores", {"google_ads", "Google Ads"});
    ProposalTest::addTextRow("unknown keeps its capitals", {"GOOGLE_ADS", "GOOGLE ADS"});
    ProposalTest::addTextRow("unknown single word", {"mastodon", "Mastodon"});
    ProposalTest::addTextRow("empty", {"", "this vendor"});
}

void TestConnectionPrerequisiteCard::providerLabels()
{
    QFETCH(QString, provider);
    QFETCH(QString, label);
    QCOMPARE(providerLabel(provider), label);
}

void TestConnectionPrerequisiteCard::secondTapWhileConnectingStartsNothing()
{
    InPlaceConnectScript script(m_env.fake(), ConnectOutcome::success,
                                std::chrono::milliseconds(300));
    ConnectionPrerequisiteCard* card = m_body.mount(Json{{"provider", "reddit"}});
    QTRY_VERIFY(card->tile()->width() > 0);
    ProposalTest::tap(card->tile());
    card->openConnectFlow();
    ProposalTest::tap(card->tile());
    QTRY_VERIFY(card->state()->isConnected());
    QCOMPARE(m_env.fake().count("POST", u"/oauth/initiate-connection"_s), 1);
    // Connected is final: a further tap starts nothing.
    card->openConnectFlow();
    ProposalTest::tap(card->tile());
    // Nothing to wait on for a request that must not go out: one the tap started would reach the
    // local service well within the window.
    QTest::qWait(50);
    QCOMPARE(m_env.fake().count("POST", u"/oauth/initiate-connection"_s), 1);
}

// The interrupt card draws its body again (a note opened, the chat engine changed): the new
// card shows the same state, and a connection that ends meanwhile reaches it.
void TestConnectionPrerequisiteCard::redrawKeepsTheConnectedTile()
{
    InPlaceConnectScript script(m_env.fake(), ConnectOutcome::success,
                                std::chrono::milliseconds(200));
    const Json payload{{"provider", "youtube"}};
    ConnectionPrerequisiteCard* first = m_body.mount(payload);
    QTRY_VERIFY(first->tile()->width() > 0);
    ProposalTest::tap(first->tile());
    delete first;
    auto* second = m_body.renderAgain();
    QVERIFY(second);
    QCOMPARE(second->tile()->text(), u"Connecting YouTube\u2026"_s);
    QTRY_COMPARE(second->tile()->text(), u"YouTube connected"_s);
    QCOMPARE(second->tile()->phase(), PrerequisiteConnectTile::Phase::connected);
}

KELD_TEST(TestConnectionPrerequisiteCard);
#include "tst_connection_prerequisite_card.moc"
