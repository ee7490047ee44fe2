#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/input_stream_proposal_body.h"
#include "widgets/proposals/interactive_proposal_card.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

const QString kCadenceHint = QStringLiteral("60");

Json spec(const char* provider, const char* kind, const Json& extra = Json::object())
{
    Json json{{"name", "Stream"}, {"provider", provider}, {"source", "src"}, {"kind", kind}};
    json.update(extra);
    return json;
}

} // namespace

class TestInputStreamProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cadenceFieldOnlyForPollWhileEditing();
    void readModeRows_data();
    void readModeRows();
    void sourceNounDescribesTheSourceField();
};

void TestInputStreamProposalBody::cadenceFieldOnlyForPollWhileEditing()
{
    ShownKind host(inputStreamProposalKind().entry, Json{{"spec", streamPollSpec()}});
    QVERIFY(!fieldWithHint(host.body(), kCadenceHint));
    QCOMPARE(namedText(host.body(), "streamKindChip"),
             describeWithCadence(InputStreamKind::poll, 60));
    tapEditToggle(host.body());
    ProposalTextField* cadence = fieldWithHint(host.body(), kCadenceHint);
    QVERIFY(cadence);
    QCOMPARE(cadence->text(), QStringLiteral("60"));
    QCOMPARE(cadence->keyboardType(), ProposalTextField::KeyboardType::number);
    typeInto(cadence, QStringLiteral("90"));
    tapEditToggle(host.body());
    QVERIFY(!fieldWithHint(host.body(), kCadenceHint));
    QCOMPARE(namedText(host.body(), "streamKindChip"), QStringLiteral("Check every 90 min"));

    // A clock stream has no cadence field and sends its proposed cadence.
    Json clock = streamPollSpec();
    clock["kind"] = "clock";
    ShownKind clockHost(inputStreamProposalKind().entry, Json{{"spec", clock}});
    tapEditToggle(clockHost.body());
    QVERIFY(!fieldWithHint(clockHost.body(), kCadenceHint));
    QVERIFY(
        !shownItemCard(clockHost.body())->fieldKeys().contains(QStringLiteral("cadenceMinutes")));
    QCOMPARE(clockHost.sentItem()["cadenceMinutes"].dump(), std::string("60"));
}

void TestInputStreamProposalBody::readModeRows_data()
{
    QTest::addColumn<Json>("spec");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("aggregation");
    QTest::addColumn<QString>("source");
    QTest::newRow("webhook with no mode and no window")
        << spec("webhook_generic", "WEBHOOK")
        << QStringList{"source", "kind", "aggregation", "subjectId"}
        << "Batched every 10 min (Keld default)."
        << "src";
    QTest::newRow("webhook window of 30")
        << spec("webhook_generic", "webhook", {{"aggregationWindowMinutes", 30}})
        << QStringList{"source", "kind", "aggregation", "subjectId"} << "Batched every 30 min."
        << "src";
    QTest::newRow("real-time webhook")
        << spec("webhook_generic", "webhook",
                {{"webhookMode", "realtime"}, {"aggregationWindowMinutes", 30}})
        << QStringList{"source", "kind", "aggregation", "subjectId"}
        << "Real-time \u2014 every event evaluated the moment it lands."
        << "src";
    QTest::newRow("tied to a subject, blank source")
        << spec("youtube", "manual", {{"subjectId", "subj-1"}, {"source", "   "}})
        << QStringList{"source", "kind"} << "<none>"
        << "\u2014";
    QTest::newRow("empty subject id counts as none")
        << spec("email", "push", {{"subjectId", ""}}) << QStringList{"source", "kind", "subjectId"}
        << "<none>"
        << "src";
}

void TestInputStreamProposalBody::readModeRows()
{
    QFETCH(Json, spec);
    QFETCH(QStringList, keys);
    ShownKind shown(inputStreamProposalKind().entry, Json{{"spec", spec}});
    QCOMPARE(shownItemCard(shown.body())->fieldKeys(), keys);
    QTEST(namedText(shown.body(), "streamAggregation"), "aggregation");
    QTEST(namedText(shown.body(), "streamSourceText"), "source");
    if (keys.contains(QStringLiteral("subjectId"))) {
        QCOMPARE(namedText(shown.body(), "streamNoSubject"),
                 QStringLiteral("Not yet tied to a subject"));
    }
}

void TestInputStreamProposalBody::sourceNounDescribesTheSourceField()
{
    const QList<std::pair<const char*, QString>> cases = {
        {"email", QStringLiteral("mailbox")},
        {"meta_ads", QStringLiteral("Meta Ads account")},
        {"rtsp_camera", QStringLiteral("RTSP camera")},
        {"connection", QStringLiteral("connected source")},
    };
    for (const auto& [provider, noun] : cases) {
        ShownKind host(inputStreamProposalKind().entry, Json{{"spec", spec(provider, "poll")}});
        tapEditToggle(host.body());
        QWidget* block = shownItemCard(host.body())->fieldBlock(QStringLiteral("source"));
        bool found = false;
        for (auto* label : block->findChildren<StyledTextLabel*>()) {
            found = found || label->text() == noun;
        }
        QVERIFY2(found, provider);
    }
    QCOMPARE(inputStreamProviderLabel(InputStreamProvider::manualCsv),
             QStringLiteral("CSV upload"));
}

KELD_TEST(TestInputStreamProposalBody);
#include "tst_input_stream_proposal_body.moc"
