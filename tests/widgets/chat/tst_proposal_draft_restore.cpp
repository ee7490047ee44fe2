#include "state/chat_test_support.h"
#include "support/await_task.h"
#include "support/test_registry.h"
#include "widgets/proposals/single_proposal_test_support.h"

#include "models/message.h"
#include "services/stores/hitl_draft_cache.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/text_action_button.h"
#include "widgets/chat/hitl_interrupt_card.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/video_parts_proposal_card.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ChatTestSupport;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kRespondPath = u"/conversation/respond"_s;

Json interruptJson(const QString& kind, const Json& payload)
{
    Json metadata{{"type", "interrupt"},
                  {"interruptStatus", "PENDING"},
                  {"payloadKind", kind.toStdString()},
                  {"payload", payload},
                  {"interruptId", "int-1"}};
    return Json{{"id", "m-1"},
                {"conversationId", "c-1"},
                {"content", "Please decide"},
                {"direction", "INBOUND"},
                {"messageType", "interrupt"},
                {"metadata", std::move(metadata)},
                {"createdAt", "2024-01-01T00:00:00Z"},
                {"interruptId", "int-1"}};
}

ProposalTextField* textField(QWidget* root, const QString& name)
{
    QWidget* scope = SingleProposalTest::shownCard(root);
    for (auto* field : (scope ? scope : root)->findChildren<ProposalTextField*>()) {
        if (field->editor()->accessibleName() == name) {
            return field;
        }
    }
    return nullptr;
}

// Changes the card the way the row's user does.
void applyEdit(QWidget* card, const QString& edit)
{
    using namespace SingleProposalTest;
    if (edit == u"document title and quality"_s) {
        ProposalTest::typeInto(textField(card, u"Title"_s), u"Feed costs, Q3"_s);
        tapSegment(named<ElegantSegmentedControl>(card, u"Quality"_s), u"Best"_s);
    } else if (edit == u"video shape"_s) {
        tapSegment(named<ElegantSegmentedControl>(card, u"Shape"_s), u"Tall"_s);
    } else if (edit == u"second part's length"_s) {
        for (auto* row : card->findChildren<TextActionButton*>(u"videoPartRow"_s)) {
            if (row->accessibleName().startsWith(u"Part 2:"_s)) {
                ProposalTest::tap(row);
            }
        }
        QApplication::processEvents();
        tapSegment(named<ElegantSegmentedControl>(card, u"Length"_s), u"30s"_s);
    } else if (edit == u"story title, cadence cleared"_s) {
        ProposalTest::tapEditToggle(card);
        QApplication::processEvents();
        ProposalTest::typeInto(textField(card, u"Title"_s), u"The Hen Who Knew Too Much"_s);
        ProposalTest::typeInto(textField(card, u"Cadence"_s), QString());
    } else if (edit == u"deck theme"_s) {
        tapSegment(named<ElegantSegmentedControl>(card, u"Theme"_s), u"Dark"_s);
    } else if (edit == u"slide position 3"_s) {
        ProposalTest::typeInto(textField(card, u"Slide position"_s), u"3"_s);
    } else if (edit == u"position cleared"_s) {
        ProposalTest::typeInto(textField(card, u"Position"_s), QString());
    } else if (edit == u"goal name"_s) {
        ProposalTest::tapEditToggle(card);
        ProposalTest::typeInto(
            ProposalTest::fieldWithHint(card, u"e.g. \"168 eggs per bird this FY\""_s),
            u"Layers target"_s);
    } else {
        QFAIL(qPrintable(u"no edit "_s + edit));
    }
    QApplication::processEvents();
}

// What the card shows for `probe`: "hero" (the card's title), "keys" (its field blocks),
// "segment:<name>", "field:<name>" (a text field), "change" (a deck edit's sentence), "slides"
// (a deck's slide lines) or "parts" (the summary of a video in parts).
QString shown(QWidget* card, const QString& probe)
{
    using namespace SingleProposalTest;
    InteractiveProposalCard* shownNow = shownCard(card);
    if (!shownNow) {
        return u"<no card>"_s;
    }
    if (probe == u"hero"_s) {
        return shownNow->heroTitle();
    }
    if (probe == u"keys"_s) {
        return shownNow->fieldKeys().join(u',');
    }
    if (probe.startsWith(u"segment:"_s)) {
        auto* control = named<ElegantSegmentedControl>(card, probe.mid(8));
        return control ? selectedSegment(control) : u"<none>"_s;
    }
    if (probe.startsWith(u"field:"_s)) {
        ProposalTextField* field = textField(card, probe.mid(6));
        return field ? field->text() : u"<none>"_s;
    }
    if (probe == u"change"_s) {
        return fieldText(card, u"change"_s, u"presentationEditChange"_s);
    }
    if (probe == u"slides"_s) {
        QWidget* block = shownNow->fieldBlock(u"slides"_s);
        if (!block) {
            return u"<no field>"_s;
        }
        QStringList lines;
        for (auto* row : block->findChildren<ElegantBulletRow*>()) {
            lines.append(row->accessibleName());
        }
        if (auto* value = block->findChild<ReadOnlyValue*>(); lines.isEmpty() && value) {
            lines = value->shownLines();
        }
        return lines.join(u'|');
    }
    if (probe == u"parts"_s) {
        auto* parts = card->findChild<VideoPartsProposalCard*>();
        return parts ? parts->summaryText() : u"<none>"_s;
    }
    return u"<unknown probe>"_s;
}

QString video(const char* id, const char* script, qint64 seconds, const char* aspect = "16:9")
{
    return QString::fromStdString(Json{
        {"proposalId", id},
        {"script", script},
        {"narrationText", nullptr},
        {"covers", script},
        {"summary", script},
        {"style", "motion"},
        {"durationSec", seconds},
        {"aspect", aspect},
        {"quality", "good"},
        {"writingStyle", "straightforward"},
        {"visualStyle", "expressive"},
        {"scriptIsProse", false},
        {"scriptWordCount", 0},
        {"narration", true},
        {"backgroundMusic", false}}.dump());
}

std::optional<HitlDraft> storedDraft(const QString& id)
{
    return TestAwait::awaitTask(HitlDraftCache::load(id));
}

} // namespace

// An approval card that goes away keeps the user's edits as a draft; the card built again for
// the same interrupt shows them and sends them when approved, whichever field of its items the
// kind reads them from.
class TestProposalDraftRestore final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void editsComeBackAndAreSent_data();
    void editsComeBackAndAreSent();

private:
    HITLInterruptCard* open(const QString& kind, const Json& payload);

    Env m_env;
    std::unique_ptr<QWidget> m_window;
};

void TestProposalDraftRestore::initTestCase()
{
    registerDefaultPayloadKinds();
}

void TestProposalDraftRestore::init()
{
    QVERIFY(m_env.setUp());
    m_env.fake().on("GET", u"/conversation/c-1/run-status"_s,
                    FakeService::Reply::json(Json{{"data", {{"active", false}}}}));
    m_env.fake().on("POST", kRespondPath, streamOf({}));
}

void TestProposalDraftRestore::cleanup()
{
    m_window.reset();
    m_env.tearDown();
}

HITLInterruptCard* TestProposalDraftRestore::open(const QString& kind, const Json& payload)
{
    const Json json = interruptJson(kind, payload);
    if (!m_env.chat->conversationId()) {
        m_env.openConversation(Json::array({json}));
    }
    m_window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(m_window.get());
    auto* card = new HITLInterruptCard(Message::fromJson(json), *chatPayloadKindFromWire(kind),
                                       m_env.chat.get());
    column->addWidget(card);
    m_window->resize(640, 1400);
    m_window->show();
    QApplication::processEvents();
    return card;
}

void TestProposalDraftRestore::editsComeBackAndAreSent_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("probes");
    QTest::addColumn<QStringList>("shownValues");
    QTest::addColumn<QString>("edited");

    const QString memo =
        uR"({"proposalId": "doc-1", "brief": "A memo on the Q3 feed costs", "title": "Feed costs",
            "documentKind": "memo", "quality": "good", "register": "straightforward",
            "targetWords": 900})"_s;
    const QString memoEdited =
        uR"([{"proposalId":"doc-1","brief":"A memo on the Q3 feed costs","title":"Feed costs, Q3","documentKind":"memo","quality":"best","register":"straightforward","targetWords":900}])"_s;
    QTest::newRow("document in a list")
        << "document-proposal-v1" << u"["_s + memo + u"]"_s << "document title and quality"
        << QStringList{u"field:Title"_s, u"segment:Quality"_s}
        << QStringList{u"Feed costs, Q3"_s, u"Best"_s} << memoEdited;
    QTest::newRow("document as one map")
        << "document-proposal-v1" << memo << "document title and quality"
        << QStringList{u"field:Title"_s, u"segment:Quality"_s}
        << QStringList{u"Feed costs, Q3"_s, u"Best"_s} << memoEdited;

    QTest::newRow("video") << "video-proposal-v1"
                           << R"([{"proposalId": "v-1", "script": "Hens at dawn"}])"
                           << "video shape" << QStringList{u"segment:Shape"_s}
                           << QStringList{u"Tall"_s}
                           << u"["_s + video("v-1", "Hens at dawn", 15, "9:16") + u"]"_s;
    QTest::newRow("video in parts")
        << "video-proposal-v1"
        << R"([{"proposalId": "v-1", "script": "Part one"},
               {"proposalId": "v-2", "script": "Part two"}])"
        << "second part's length" << QStringList{u"parts"_s}
        << QStringList{u"2 parts \u2014 45 seconds in total."_s}
        << u"["_s + video("v-1", "Part one", 15) + u","_s + video("v-2", "Part two", 30) + u"]"_s;

    QTest::newRow("story project: a cleared cadence stays cleared")
        << "story-project-proposal-v1"
        << R"([{"proposalId": "story-1", "workKind": "comic", "title": "The Hen Who Knew",
               "premise": "A hen predicts the weather", "chapterPlan": ["Rain", "Drought"],
               "cadence": "A page a week"}])"
        << "story title, cadence cleared" << QStringList{u"hero"_s, u"keys"_s}
        << QStringList{u"The Hen Who Knew Too Much"_s,
                       u"workKind,premise,characters,setting,visualStyle,chapterPlan"_s}
        << uR"([{"proposalId":"story-1","workKind":"comic","title":"The Hen Who Knew Too Much","premise":"A hen predicts the weather","characters":"","setting":"","visualStyle":"","chapterPlan":["Rain","Drought"]}])"_s;

    QTest::newRow("deck keeps its proposed slides")
        << "presentation-proposal-v1"
        << R"([{"proposalIndexId": "deck-1", "spec": {"title": "Spring market plan", "slides": [
               {"heading": "Where we are", "bullets": ["Sales up 12 %"]},
               {"heading": "Plan", "subheading": "Three stalls"}]}}])"
        << "deck theme" << QStringList{u"segment:Theme"_s, u"slides"_s}
        << QStringList{u"Dark"_s, u"Where we are \u2014 Sales up 12 %|Plan \u2014 Three stalls"_s}
        << uR"([{"title":"Spring market plan","slides":[],"theme":"dark","watermark":true,"aspectRatio":"16:9"}])"_s;

    QTest::newRow("deck edit: a typed position")
        << "presentation-edit-proposal-v1"
        << R"([{"artifactId": "deck-1", "proposalIndexId": "p-2", "operation": "replace",
               "slideIndex": 0, "after": {"heading": "New prices"}}])"
        << "slide position 3" << QStringList{u"field:Slide position"_s, u"change"_s}
        << QStringList{u"3"_s, u"Replacing slide 3 with \"New prices\"."_s}
        << uR"([{"artifactId":"deck-1","operation":"replace","slideIndex":2,"toIndex":null}])"_s;
    QTest::newRow("deck edit: a cleared position adds at the end")
        << "presentation-edit-proposal-v1"
        << R"([{"artifactId": "deck-1", "proposalIndexId": "p-3", "operation": "add",
               "slideIndex": 1, "after": {"heading": "New prices"}}])"
        << "position cleared" << QStringList{u"field:Position"_s, u"change"_s}
        << QStringList{QString(), u"Adding a slide: \"New prices\" at the end."_s}
        << uR"([{"artifactId":"deck-1","operation":"add","slideIndex":null,"toIndex":null}])"_s;

    // A kind whose items carry their fields under "spec" keeps the overlay of that map.
    QTest::newRow("goal")
        << "goal-proposal-v1"
        << R"([{"spec": {"name": "168 eggs per bird", "anchorSubjectId": "subj-1",
               "metricName": "Eggs per bird", "metricUnit": "eggs",
               "metricDirection": "higher_is_better", "targetKind": "numeric",
               "targetValue": 168, "horizonKind": "ongoing"}}])"
        << "goal name" << QStringList{u"hero"_s} << QStringList{u"Layers target"_s}
        << uR"([{"name":"Layers target","anchorSubjectId":"subj-1","touches":[],"metricName":"Eggs per bird","metricUnit":"eggs","metricDirection":"higher_is_better","targetKind":"numeric","targetValue":168.0,"horizonKind":"ongoing","derivation":{}}])"_s;
}

void TestProposalDraftRestore::editsComeBackAndAreSent()
{
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    QFETCH(QString, edit);
    QFETCH(QStringList, probes);
    QFETCH(QStringList, shownValues);
    QFETCH(QString, edited);
    const Json items = Json::parse(payload.toStdString());

    HITLInterruptCard* card = open(kind, items);
    QTRY_VERIFY(SingleProposalTest::shownCard(card));
    applyEdit(card, edit);
    if (QTest::currentTestFailed()) {
        return;
    }
    // The card goes away with the edit unsent: it is kept as the draft.
    m_window.reset();
    QTRY_VERIFY(storedDraft(u"int-1"_s).has_value());

    card = open(kind, items);
    for (qsizetype i = 0; i < probes.size(); ++i) {
        QTRY_COMPARE(shown(card, probes.at(i)), shownValues.at(i));
    }
    QVERIFY(!card->controller().unreadable);
    QVERIFY(TestAwait::awaitTask(card->handleApprove()));
    QCOMPARE(m_env.fake().count("POST", kRespondPath), 1);
    QCOMPARE(QString::fromStdString(m_env.turnBody(0).at("resumeEvent").dump()),
             uR"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":)"_s + edited +
                 u'}');
}

KELD_TEST(TestProposalDraftRestore);
#include "tst_proposal_draft_restore.moc"
