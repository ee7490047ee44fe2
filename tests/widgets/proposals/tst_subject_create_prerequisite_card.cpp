#include "support/test_registry.h"

#include "prerequisite_test_support.h"
#include "proposal_test_support.h"

#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace PrerequisiteTest;
using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

QString chipOf(const QWidget* root)
{
    const auto* chip = root->findChild<QWidget*>(u"prerequisiteChip"_s);
    return chip ? chip->accessibleName() : u"<none>"_s;
}

// "name=value" per picked-up row, in order; "<none>" without the block.
QString hintsOf(const QWidget* root)
{
    if (!root->findChild<QWidget*>(u"subjectHints"_s)) {
        return u"<none>"_s;
    }
    QStringList rows;
    for (const QWidget* row : root->findChildren<QWidget*>(u"subjectHintRow"_s)) {
        rows.append(prerequisiteLabelText(row, u"subjectHintName"_s) + u'=' +
                    prerequisiteLabelText(row, u"subjectHintValue"_s));
    }
    return rows.join(u"; "_s);
}

} // namespace

class TestSubjectCreatePrerequisiteCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void bodyAndEditedPayload_data();
    void bodyAndEditedPayload();
    void pickerOffersEveryKindInOrder();
    void editsSurviveARedrawAndAreSent();
    void clearedNameIsSentEmpty();

private:
    SubjectCreatePrerequisiteCard* mount(const Json& payload);

    PrerequisiteBodyWindow m_body;
};

void TestSubjectCreatePrerequisiteCard::cleanup()
{
    m_body.reset();
}

SubjectCreatePrerequisiteCard* TestSubjectCreatePrerequisiteCard::mount(const Json& payload)
{
    return qobject_cast<SubjectCreatePrerequisiteCard*>(
        m_body.mount(&renderSubjectCreatePrerequisiteBody, payload, {520, 620}));
}

void TestSubjectCreatePrerequisiteCard::bodyAndEditedPayload_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("hints");
    QTest::addColumn<QString>("event");

    QTest::newRow("lower-case kind is raised; blanks around the name shown, sent trimmed")
        << R"({"proposedName": "  Ada Lovelace ", "category": "person", "reason": " She is your co-founder. ",
               "hintFields": {"role": "CTO", "age": 36, "score": 2.5, "email": null, "tags": ["a", "b"], "active": true}})"
        << "Person"
        << "  Ada Lovelace "
        << "She is your co-founder."
        << "role=CTO; age=36; score=2.5; email=\u2014; tags=[\"a\",\"b\"]; active=true"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"category":"PERSON","proposedName":"Ada Lovelace","hintFields":{"role":"CTO","age":36,"score":2.5,"email":null,"tags":["a","b"],"active":true}}})";
    QTest::newRow("a kind with blanks is outside the list: Other")
        << R"({"proposedName": "Acme", "category": " person"})"
        << "Other"
        << "Acme"
        << "<none>"
        << "<none>"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"category":"OTHER","proposedName":"Acme"}})";
    QTest::newRow("absent kind and name")
        << R"({"reason": "   "})"
        << "Other"
        << ""
        << "<none>"
        << "<none>"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"category":"OTHER","proposedName":""}})";
    QTest::newRow("hint fields that are not an object: no block, not sent")
        << R"({"proposedName": "Rotterdam", "category": "REGION", "hintFields": ["port"]})"
        << "Region"
        << "Rotterdam"
        << "<none>"
        << "<none>"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"category":"REGION","proposedName":"Rotterdam"}})";
    QTest::newRow("empty hint fields: no block, but sent")
        << R"({"proposedName": "Night owls", "category": "Cohort", "hintFields": {}})"
        << "Cohort"
        << "Night owls"
        << "<none>"
        << "<none>"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"category":"COHORT","proposedName":"Night owls","hintFields":{}}})";
    QTest::newRow("media outlet")
        << R"({"proposedName": "The Gazette", "category": "media_outlet"})"
        << "Media outlet"
        << "The Gazette"
        << "<none>"
        << "<none>"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"category":"MEDIA_OUTLET","proposedName":"The Gazette"}})";
}

void TestSubjectCreatePrerequisiteCard::bodyAndEditedPayload()
{
    QFETCH(QString, payload);
    QFETCH(QString, chip);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(QString, hints);
    QFETCH(QString, event);
    SubjectCreatePrerequisiteCard* card = mount(Json::parse(payload.toStdString()));
    QVERIFY(card);
    QCOMPARE(chipOf(card), chip);
    QCOMPARE(card->categoryPicker()->shownText(), chip);
    QCOMPARE(prerequisiteLabelText(card, u"prerequisiteHeaderText"_s),
             u"I'd like to add this to your Subjects"_s);
    QCOMPARE(card->nameField()->text(), name);
    QCOMPARE(card->nameField()->hint(), u"Subject name"_s);
    QCOMPARE(prerequisiteLabelText(card, u"prerequisiteReason"_s), reason);
    QCOMPARE(hintsOf(card), hints);
    QCOMPARE(eventText(composeSubjectCreatePrerequisiteConfirmEvent(nullptr, *m_body.message,
                                                                    m_body.controller)),
             event);
    QCOMPARE(eventText(composePrerequisiteCancelEvent(nullptr, *m_body.message, m_body.controller)),
             uR"({"kind":"cancel-prerequisite-v1","proposalId":"int-1"})"_s);
}

void TestSubjectCreatePrerequisiteCard::pickerOffersEveryKindInOrder()
{
    SubjectCreatePrerequisiteCard* card = mount(Json{{"proposedName", "Me"}, {"category", "SELF"}});
    QStringList labels;
    for (const ElegantSelectOption& option : card->categoryPicker()->options()) {
        labels.append(option.value.toString() + u'=' + option.label);
    }
    QCOMPARE(labels, (QStringList{u"PERSON=Person"_s, u"ORGANIZATION=Organisation"_s,
                                  u"PHENOMENON=Phenomenon"_s, u"EVENT=Event"_s, u"REGION=Region"_s,
                                  u"TOPIC=Topic"_s, u"MEDIA_OUTLET=Media outlet"_s,
                                  u"SELF=You / your org"_s, u"COHORT=Cohort"_s,
                                  u"WORKFLOW=Workflow"_s, u"OTHER=Other"_s}));
    QCOMPARE(chipOf(card), u"You / your org"_s);
}

// The interrupt card draws its body again (a note opened): the typed name and the chosen kind
// stay, and approval sends them.
void TestSubjectCreatePrerequisiteCard::editsSurviveARedrawAndAreSent()
{
    SubjectCreatePrerequisiteCard* card =
        mount(Json{{"proposedName", "Acme"}, {"category", "ORGANIZATION"}});
    ProposalTest::typeInto(card->nameField(), u"  Acme Holdings  "_s);
    Q_EMIT card->categoryPicker()->changed(u"SELF"_s);
    QCOMPARE(chipOf(card), u"You / your org"_s);
    QCOMPARE(card->categoryPicker()->shownText(), u"You / your org"_s);
    QCOMPARE(card->nameField()->text(), u"  Acme Holdings  "_s);
    delete card;
    auto* again = qobject_cast<SubjectCreatePrerequisiteCard*>(renderSubjectCreatePrerequisiteBody(
        m_body.window.get(), *m_body.message, m_body.controller));
    QVERIFY(again);
    QCOMPARE(again->nameField()->text(), u"  Acme Holdings  "_s);
    QCOMPARE(chipOf(again), u"You / your org"_s);
    QCOMPARE(
        eventText(composeSubjectCreatePrerequisiteConfirmEvent(nullptr, *m_body.message,
                                                               m_body.controller)),
        uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"category":"SELF","proposedName":"Acme Holdings"}})"_s);
    delete again;
    QCOMPARE(eventText(composeSubjectCreatePrerequisiteConfirmEvent(nullptr, *m_body.message,
                                                                    m_body.controller)),
             uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1"})"_s);
}

void TestSubjectCreatePrerequisiteCard::clearedNameIsSentEmpty()
{
    SubjectCreatePrerequisiteCard* card =
        mount(Json{{"proposedName", "Acme"}, {"category", "TOPIC"}});
    ProposalTest::typeInto(card->nameField(), QString());
    QCOMPARE(
        eventText(composeSubjectCreatePrerequisiteConfirmEvent(nullptr, *m_body.message,
                                                               m_body.controller)),
        uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"category":"TOPIC","proposedName":""}})"_s);
}

KELD_TEST(TestSubjectCreatePrerequisiteCard);
#include "tst_subject_create_prerequisite_card.moc"
