#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_test_support.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "widgets/proposals/subject_proposal_body.h"
#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/update_badge.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

Json acmeSpec()
{
    return Json::parse(R"({"name": "Acme Bakery", "aliases": ["@acme", "Acme"],
        "category": "ORGANIZATION", "metadata": {"city": "Leeds"}, "canonicalId": "wd:Q42",
        "matchesExistingSubjectId": "subj-7"})");
}

Json entry(Json spec, Json extra = Json::object())
{
    Json item = Json::object();
    item["spec"] = std::move(spec);
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        item[it.key()] = it.value();
    }
    return item;
}

QString subjectProposalBodyConfirmJson(const Message& message, HitlPayloadController& controller)
{
    return eventJson(subjectProposalKind().entry.confirmEvent(nullptr, message, controller));
}

BodyHost subjectProposalBodyHost()
{
    return BodyHost(subjectProposalKind().entry.render);
}

} // namespace

class TestSubjectProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aliasesText_data();
    void aliasesText();
    void bodyForPayload_data();
    void bodyForPayload();
    void headingAndBadge_data();
    void headingAndBadge();
    void readModeShowsChipsAndReference();
    void pickerOffersElevenKinds();
    void emptiedNameRemovesHeroTitle();
    void batchRows();
    void batchKeepsFlagsAcrossRenders();
};

void TestSubjectProposalBody::aliasesText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("aliases");
    QTest::newRow("empty pieces dropped") << ", a,, b"
                                          << R"(["a","b"])";
    QTest::newRow("blanks only") << "   "
                                 << "[]";
    QTest::newRow("empty") << ""
                           << "[]";
    QTest::newRow("order kept, inner blanks kept") << " New York Times , nyt "
                                                   << R"(["New York Times","nyt"])";
}

void TestSubjectProposalBody::aliasesText()
{
    QFETCH(QString, typed);
    QFETCH(QString, aliases);
    const Message message = interruptMessage(entry(acmeSpec()));
    HitlPayloadController controller;
    BodyHost h = subjectProposalBodyHost();
    h.show(message, controller);
    tapEditToggle(h.body);
    typeInto(fieldWithHint(h.body, QStringLiteral("e.g. \"@harbourbakes, Harbour Bakery\"")),
             typed);
    const Json sent =
        Json::parse(subjectProposalBodyConfirmJson(message, controller).toStdString());
    QCOMPARE(QString::fromStdString(sent["editedPayload"][0]["aliases"].dump()), aliases);
}

void TestSubjectProposalBody::bodyForPayload_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("body"); // "card", "table" or "unreadable"
    QTest::addColumn<QString>("name");
    QTest::newRow("one readable among unreadable entries is a card")
        << R"([{"spec":{"name":"Acme"}},"text",{"spec":"not a map"}])"
        << "card"
        << "Acme";
    QTest::newRow("one map") << R"({"spec":{"name":"Leeds","category":"REGION"}})"
                             << "card"
                             << "Leeds";
    QTest::newRow("two readable entries are a table")
        << R"([{"spec":{"name":"Acme"}},{"spec":{"name":"Bolt"}}])"
        << "table"
        << "";
    QTest::newRow("a spec of the wrong shape is skipped")
        << R"([{"spec":{"name":"Acme","aliases":"a, b"}},{"spec":{"name":"Bolt"}}])"
        << "card"
        << "Bolt";
    QTest::newRow("entries without a spec map") << R"([{"name":"Acme"},{"spec":[]}])"
                                                << "unreadable"
                                                << "";
    QTest::newRow("text payload") << R"("Acme")"
                                  << "unreadable"
                                  << "";
}

void TestSubjectProposalBody::bodyForPayload()
{
    QFETCH(QString, payload);
    QFETCH(QString, body);
    QFETCH(QString, name);
    const Message message = interruptMessage(Json::parse(payload.toStdString()));
    HitlPayloadController controller;
    BodyHost h = subjectProposalBodyHost();
    h.show(message, controller);
    QCOMPARE(controller.unreadable, body == QLatin1String("unreadable"));
    if (body == QLatin1String("card")) {
        QVERIFY(qobject_cast<ProposalItemCard*>(h.body));
        QCOMPARE(h.card()->heroTitle(), name);
    } else if (body == QLatin1String("table")) {
        QVERIFY(h.table());
        QCOMPARE(h.table()->heading(), QStringLiteral("Who and what I'll watch for you"));
    } else {
        QCOMPARE(shownTexts(h.window.get()),
                 QStringList{QStringLiteral("I wanted to add this but couldn't read the details "
                                            "\u2014 please try again.")});
        QCOMPARE(subjectProposalBodyConfirmJson(message, controller),
                 QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-1"})"));
    }
}

void TestSubjectProposalBody::headingAndBadge_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("badge"); // empty: none
    const QString matched = QStringLiteral("I already track this \u2014 confirm to keep using it");
    QTest::newRow("match with a name")
        << R"({"disposition":"match-existing","matchesExistingSubjectName":"  Acme  "})" << matched
        << QStringLiteral("I already know \"Acme\" \u2014 using the "
                          "existing entry. Confirm to proceed.");
    QTest::newRow("match with a blank name")
        << R"({"disposition":"matchExisting","matchesExistingSubjectName":"  "})" << matched
        << QStringLiteral("I already know this \u2014 using the existing entry. Confirm to "
                          "proceed.");
    QTest::newRow("capitals match, a name that is not text is none")
        << R"({"disposition":"MATCH-EXISTING","matchesExistingSubjectName":5})" << matched
        << QStringLiteral("I already know this \u2014 using the existing entry. Confirm to "
                          "proceed.");
    QTest::newRow("underscore reads as create")
        << R"({"disposition":"match_existing","matchesExistingSubjectName":"Acme"})"
        << QStringLiteral("Here's the entity I'm setting up to watch") << QString();
    QTest::newRow("create") << R"({})"
                            << QStringLiteral("Here's the entity I'm setting up to watch")
                            << QString();
}

void TestSubjectProposalBody::headingAndBadge()
{
    QFETCH(QString, extra);
    QFETCH(QString, heading);
    QFETCH(QString, badge);
    const Message message = interruptMessage(entry(acmeSpec(), Json::parse(extra.toStdString())));
    HitlPayloadController controller;
    BodyHost h = subjectProposalBodyHost();
    h.show(message, controller);
    QCOMPARE(h.card()->heading(), heading);
    QWidget* shown = h.card()->findChild<QWidget*>(QStringLiteral("subjectMatchBadge"));
    QCOMPARE(shown ? shown->accessibleName() : QString(), badge);
}

void TestSubjectProposalBody::readModeShowsChipsAndReference()
{
    Json spec = acmeSpec();
    HitlPayloadController controller;
    BodyHost h = subjectProposalBodyHost();
    h.show(interruptMessage(entry(spec)), controller);
    InteractiveProposalCard* card = h.card();
    QCOMPARE(card->heroTitle(), QStringLiteral("Acme Bakery"));
    QCOMPARE(card->fieldKeys(), (QStringList{QStringLiteral("category"), QStringLiteral("aliases"),
                                             QStringLiteral("canonicalId")}));
    QCOMPARE(blockTexts(card, QStringLiteral("category")),
             QStringList{QStringLiteral("Organisation")});
    QCOMPARE(blockTexts(card, QStringLiteral("aliases")),
             (QStringList{QStringLiteral("@acme"), QStringLiteral("Acme")}));
    QCOMPARE(blockTexts(card, QStringLiteral("canonicalId")),
             QStringList{QStringLiteral("matched: wd:Q42")});

    // No aliases show a dash; a reference of blanks shows no reference field.
    spec["aliases"] = Json::array();
    spec["canonicalId"] = "   ";
    HitlPayloadController second;
    h.show(interruptMessage(entry(spec)), second);
    QCOMPARE(h.card()->fieldKeys(),
             (QStringList{QStringLiteral("category"), QStringLiteral("aliases")}));
    QCOMPARE(blockTexts(h.card(), QStringLiteral("aliases")),
             QStringList{QStringLiteral("\u2014")});
}

void TestSubjectProposalBody::pickerOffersElevenKinds()
{
    HitlPayloadController controller;
    BodyHost h = subjectProposalBodyHost();
    h.show(interruptMessage(entry(acmeSpec())), controller);
    tapEditToggle(h.body);
    QCOMPARE(h.card()->fieldKeys(),
             (QStringList{QStringLiteral("name"), QStringLiteral("category"),
                          QStringLiteral("aliases"), QStringLiteral("canonicalId")}));
    QStringList labels;
    QStringList selected;
    for (auto* chip :
         h.card()->fieldBlock(QStringLiteral("category"))->findChildren<ProposalChoiceChip*>()) {
        labels.append(chip->label());
        if (chip->isSelected()) {
            selected.append(chip->label());
        }
    }
    QCOMPARE(labels, (QStringList{"Person", "Organisation", "Ongoing situation", "Event",
                                  "Place / region", "Topic", "Publication", "You / your org",
                                  "Workflow", "Cohort", "Other"}));
    QCOMPARE(selected, QStringList{QStringLiteral("Organisation")});
    // Tapping the selected chip keeps it selected; the new pick shows as the chip in read mode.
    tap(chipLabelled(h.body, QStringLiteral("Organisation")));
    QVERIFY(chipLabelled(h.body, QStringLiteral("Organisation"))->isSelected());
    tap(chipLabelled(h.body, QStringLiteral("Place / region")));
    tapEditToggle(h.body);
    QCOMPARE(blockTexts(h.card(), QStringLiteral("category")),
             QStringList{QStringLiteral("Place / region")});
}

void TestSubjectProposalBody::emptiedNameRemovesHeroTitle()
{
    const Message message = interruptMessage(entry(acmeSpec()));
    HitlPayloadController controller;
    BodyHost h = subjectProposalBodyHost();
    h.show(message, controller);
    tapEditToggle(h.body);
    QCOMPARE(h.card()->heroTitle(), QString());
    typeInto(fieldWithHint(h.body, QStringLiteral("e.g. \"Harbour Street Bakery\"")),
             QStringLiteral("   "));
    tapEditToggle(h.body);
    QCOMPARE(h.card()->heroTitle(), QString());
    QVERIFY(!h.card()->fieldBlock(QStringLiteral("name")));
    const Json sent =
        Json::parse(subjectProposalBodyConfirmJson(message, controller).toStdString());
    QCOMPARE(jsonText(sent["editedPayload"][0]["name"]), jsonText(Json("")));
}

void TestSubjectProposalBody::batchRows()
{
    const Json payload = Json::parse(R"([
        {"spec": {"name": "Acme Bakery", "aliases": ["@acme", "Acme"], "category": "ORGANIZATION",
                  "canonicalId": "wd:Q42"},
         "watchOn": [{"platform": "  X  "}, {"platform": ""}, {"platform": "LinkedIn"}, "x",
                     {"platform": 3}]},
        {"spec": {"name": "Leeds", "category": "REGION", "canonicalId": "  "}, "watchOn": "x"}])");
    HitlPayloadController controller;
    BodyHost h = subjectProposalBodyHost();
    h.show(interruptMessage(payload), controller);
    BatchProposalTable* table = h.table();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    const BatchProposalRow& first = table->row(0)->row();
    QCOMPARE(first.title, QStringLiteral("Acme Bakery"));
    QCOMPARE(first.tag, std::optional<QString>(QStringLiteral("Organisation")));
    QCOMPARE(first.subtitle, std::optional<QString>(QStringLiteral("@acme \u00B7 Acme")));
    QCOMPARE(first.detailLines, QStringList{QStringLiteral("matched: wd:Q42")});
    QCOMPARE(first.platforms, (QStringList{QStringLiteral("x"), QStringLiteral("linkedin")}));
    const BatchProposalRow& second = table->row(1)->row();
    QCOMPARE(second.tag, std::optional<QString>(QStringLiteral("Place / region")));
    QCOMPARE(second.subtitle, std::optional<QString>());
    QCOMPARE(second.detailLines, QStringList());
    QCOMPARE(second.platforms, QStringList());
    QVERIFY(!table->row(1)->hasDetails());
}

void TestSubjectProposalBody::batchKeepsFlagsAcrossRenders()
{
    const Message message =
        interruptMessage(Json::parse(R"([{"spec": {"name": "A"}}, {"spec": {"name": "B"}}])"));
    HitlPayloadController controller;
    BodyHost h = subjectProposalBodyHost();
    h.show(message, controller);
    tap(h.table()->row(0)->keepButton());
    h.show(message, controller);
    QCOMPARE(h.table()->droppedIndices(), QList<int>{0});
    QCOMPARE(h.table()->row(0)->keepText(), QStringLiteral("Drop"));
    // A table that is no longer shown: the bare confirm.
    h.clear();
    QCOMPARE(subjectProposalBodyConfirmJson(message, controller),
             QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-1"})"));
}

KELD_TEST(TestSubjectProposalBody);
#include "tst_subject_proposal_body.moc"
