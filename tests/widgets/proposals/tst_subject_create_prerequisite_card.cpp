#include "support/test_registry.h"

#include "prerequisite_test_support.h"
#include "proposal_test_support.h"

#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_select.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace PrerequisiteTest;
using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

// What only the subject create prerequisite does; what it shares with the other kinds is in
// TestPrerequisiteCards.
class TestSubjectCreatePrerequisiteCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void pickerOffersEveryKindInOrder();
    void editsSurviveARedrawAndAreSent();
    void clearedNameIsSentEmpty();
    void choosingAKindKeepsThePickerFocused();

private:
    PrerequisiteCardWindow<SubjectCreatePrerequisiteCard> m_body{u"subject create"_s};
};

void TestSubjectCreatePrerequisiteCard::cleanup()
{
    m_body.reset();
}

void TestSubjectCreatePrerequisiteCard::pickerOffersEveryKindInOrder()
{
    SubjectCreatePrerequisiteCard* card =
        m_body.mount(Json{{"proposedName", "Me"}, {"category", "SELF"}});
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
        m_body.mount(Json{{"proposedName", "Acme"}, {"category", "ORGANIZATION"}});
    QCOMPARE(card->nameField()->hint(), u"Subject name"_s);
    ProposalTest::typeInto(card->nameField(), u"  Acme Holdings  "_s);
    Q_EMIT card->categoryPicker()->changed(u"SELF"_s);
    QCOMPARE(chipOf(card), u"You / your org"_s);
    QCOMPARE(card->categoryPicker()->shownText(), u"You / your org"_s);
    QCOMPARE(card->nameField()->text(), u"  Acme Holdings  "_s);
    delete card;
    auto* again = m_body.renderAgain();
    QVERIFY(again);
    QCOMPARE(again->nameField()->text(), u"  Acme Holdings  "_s);
    QCOMPARE(chipOf(again), u"You / your org"_s);
    QCOMPARE(
        m_body.confirmed(),
        uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"category":"SELF","proposedName":"Acme Holdings"}})"_s);
    delete again;
    QCOMPARE(m_body.confirmed(), uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1"})"_s);
}

void TestSubjectCreatePrerequisiteCard::clearedNameIsSentEmpty()
{
    SubjectCreatePrerequisiteCard* card =
        m_body.mount(Json{{"proposedName", "Acme"}, {"category", "TOPIC"}});
    ProposalTest::typeInto(card->nameField(), QString());
    QCOMPARE(
        m_body.confirmed(),
        uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"category":"TOPIC","proposedName":""}})"_s);
}

// Choosing a kind redraws the card: a keyboard user on the picker stays on the new picker.
void TestSubjectCreatePrerequisiteCard::choosingAKindKeepsThePickerFocused()
{
    SubjectCreatePrerequisiteCard* card =
        m_body.mount(Json{{"proposedName", "Acme"}, {"category", "TOPIC"}});
    QApplication::setActiveWindow(m_body.window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_body.window.get()));
    ElegantSelect* before = card->categoryPicker();
    before->pill()->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), before->pill());
    Q_EMIT before->changed(u"EVENT"_s);
    QVERIFY(card->categoryPicker() != before);
    QCOMPARE(QApplication::focusWidget(), card->categoryPicker()->pill());
    // Typing in the name keeps the card as it is.
    ProposalTextField* name = card->nameField();
    ProposalTest::typeInto(name, u"Acme Events"_s);
    QCOMPARE(card->nameField(), name);
}

KELD_TEST(TestSubjectCreatePrerequisiteCard);
#include "tst_subject_create_prerequisite_card.moc"
