#include "support/test_registry.h"

#include "single_proposal_test_support.h"
#include "widgets/proposals/document_proposal_body.h"
#include "widgets/proposals/proposal_text_field.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;
using namespace SingleProposalTest;

namespace {

QString confirm(const Message& message, HitlPayloadController& controller)
{
    return confirmJson(documentProposalKind().entry.confirmEvent, message, controller);
}

ProposalTextField* titleField(QWidget* root)
{
    for (auto* field : root->findChildren<ProposalTextField*>()) {
        if (field->editor()->accessibleName() == QLatin1String("Title")) {
            return field;
        }
    }
    return nullptr;
}

} // namespace

class TestDocumentProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheProposal();
    void choosingAPresetLengthDropsTheOddOne();
    void lengthHint_data();
    void lengthHint();
    void typedTitle_data();
    void typedTitle();
    void unknownQualityIsSentUnchanged();
};

void TestDocumentProposalBody::showsTheProposal()
{
    HitlPayloadController controller;
    Host host(documentProposalKind().entry.render);
    host.render(interruptMessage(memo()), controller);
    QCOMPARE(fieldText(host.body, "brief", "documentBrief"),
             QStringLiteral("A memo on the Q3 feed costs"));
    QCOMPARE(fieldDescription(host.body, "quality"),
             QStringLiteral(
                 "The balance most work wants \u2014 noticeably better writing, still quick."));
    QCOMPARE(fieldDescription(host.body, "register"),
             QStringLiteral("Clear and explanatory \u2014 plain words, structure you can skim. "
                            "Best when the job is to be understood."));
    QCOMPARE(fieldDescription(host.body, "targetWords"),
             QStringLiteral("900 words \u00B7 ~4 min to read"));
    auto* quality = named<ElegantSegmentedControl>(host.body, QStringLiteral("Quality"));
    QCOMPARE(segmentLabels(quality), (QStringList{"Regular", "Good", "Best"}));
    QCOMPARE(selectedSegment(quality), QStringLiteral("Good"));
    QCOMPARE(segmentLabels(named<ElegantSegmentedControl>(host.body, QStringLiteral("Writing"))),
             (QStringList{"Straightforward", "Creative", "Highly creative"}));
    QVERIFY(!controller.unreadable);
}

void TestDocumentProposalBody::choosingAPresetLengthDropsTheOddOne()
{
    Json proposal = memo();
    proposal["targetWords"] = 1200;
    const Message message = interruptMessage(proposal);
    HitlPayloadController controller;
    Host host(documentProposalKind().entry.render);
    host.render(message, controller);
    choose(named<ElegantSelect>(host.body, QStringLiteral("Length")), QStringLiteral("3000 words"));
    QVERIFY(!named<ElegantSelect>(host.body, QStringLiteral("Length")));
    auto* length = named<ElegantSegmentedControl>(host.body, QStringLiteral("Length"));
    QVERIFY(length);
    QCOMPARE(segmentLabels(length), (QStringList{"400", "900", "1500", "3000"}));
    QCOMPARE(selectedSegment(length), QStringLiteral("3000"));
    QCOMPARE(fieldDescription(host.body, "targetWords"),
             QStringLiteral("3000 words \u00B7 ~12 min to read"));
    const Json event = Json::parse(confirm(message, controller).toStdString());
    QCOMPARE(dumped(event["editedPayload"][0]["targetWords"]), dumped(Json(3000)));
}

void TestDocumentProposalBody::lengthHint_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("hint");
    QTest::newRow("read") << "document" << 900 << "900 words \u00B7 ~4 min to read";
    QTest::newRow("under a minute")
        << "document" << 100 << "100 words \u00B7 under a minute to read";
    QTest::newRow("a half rounds up") << "document" << 375 << "375 words \u00B7 ~2 min to read";
    QTest::newRow("a script is spoken, any case")
        << "Video Script" << 400 << "400 words \u00B7 ~3 min spoken";
    QTest::newRow("one spoken minute exactly")
        << "script" << 150 << "150 words \u00B7 ~1 min spoken";
}

void TestDocumentProposalBody::lengthHint()
{
    QFETCH(QString, kind);
    QFETCH(int, words);
    QFETCH(QString, hint);
    Json proposal = memo();
    proposal["documentKind"] = kind.toStdString();
    proposal["targetWords"] = words;
    HitlPayloadController controller;
    Host host(documentProposalKind().entry.render);
    host.render(interruptMessage(proposal), controller);
    QCOMPARE(fieldDescription(host.body, "targetWords"), hint);
}

void TestDocumentProposalBody::typedTitle_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("cleared keeps the proposed title") << ""
                                                      << "Feed costs";
    QTest::newRow("blanks keep the proposed title") << "   "
                                                    << "Feed costs";
    QTest::newRow("typed title trimmed") << "  Costs of feed  "
                                         << "Costs of feed";
}

void TestDocumentProposalBody::typedTitle()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    const Message message = interruptMessage(memo());
    HitlPayloadController controller;
    Host host(documentProposalKind().entry.render);
    host.render(message, controller);
    typeInto(titleField(host.body), typed);
    // The hero title is the proposal's, whatever is typed.
    QCOMPARE(shownCard(host.body)->heroTitle(), QStringLiteral("Feed costs"));
    const Json event = Json::parse(confirm(message, controller).toStdString());
    QCOMPARE(QString::fromStdString(event["editedPayload"][0]["title"].get<std::string>()), sent);
}

void TestDocumentProposalBody::unknownQualityIsSentUnchanged()
{
    Json proposal = memo();
    proposal["quality"] = "premium";
    proposal["register"] = "poetic";
    const Message message = interruptMessage(proposal);
    HitlPayloadController controller;
    Host host(documentProposalKind().entry.render);
    host.render(message, controller);
    QCOMPARE(fieldDescription(host.body, "quality"), QString());
    QCOMPARE(fieldDescription(host.body, "register"), QString());
    QCOMPARE(selectedSegment(named<ElegantSegmentedControl>(host.body, QStringLiteral("Quality"))),
             QString());
    Json event = Json::parse(confirm(message, controller).toStdString());
    QCOMPARE(dumped(event["editedPayload"][0]["quality"]), dumped(Json("premium")));
    QCOMPARE(dumped(event["editedPayload"][0]["register"]), dumped(Json("poetic")));
    tapSegment(named<ElegantSegmentedControl>(host.body, QStringLiteral("Quality")),
               QStringLiteral("Regular"));
    QVERIFY(fieldDescription(host.body, "quality")
                .endsWith(QStringLiteral("Good for a first pass or something internal.")));
    event = Json::parse(confirm(message, controller).toStdString());
    QCOMPARE(dumped(event["editedPayload"][0]["quality"]), dumped(Json("regular")));
}

KELD_TEST(TestDocumentProposalBody);
#include "tst_document_proposal_body.moc"
