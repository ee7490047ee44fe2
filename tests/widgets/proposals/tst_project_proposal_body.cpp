#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"

#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/project_member_chip.h"
#include "widgets/proposals/project_proposal_body.h"

#include <QTest>

using namespace ProposalTest;
using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The member chips under `root` as "<name>/<kind>", joined by ", ".
QString chipsOf(const QWidget* root)
{
    QStringList chips;
    for (const ProjectMemberChip* chip : root->findChildren<ProjectMemberChip*>()) {
        chips.append(chip->memberName() + u'/' + chip->kindLabel());
    }
    return chips.join(u", "_s);
}

} // namespace

class TestProjectProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void membersAndOpenQuestions();
    void memberKinds_data();
    void memberKinds();
    void batchSubtitles_data();
    void batchSubtitles();
};

// The members as chips, and the open questions in the project's own section after the fields.
// (The fields, the reasoning shown while editing and the edits are rows of the shared kind
// tables.)
void TestProjectProposalBody::membersAndOpenQuestions()
{
    ShownKind shown(projectProposalKind().entry, projectLaunchProposal(), {.size = {560, 720}});
    InteractiveProposalCard* card = shown.card();
    // The link without a name was left out by the reader.
    QCOMPARE(chipsOf(card->fieldBlock(u"members"_s)),
             u"Weekly check/Scheduled check-in, Odd one/Routine, Book venue/Task"_s);
    QStringList questions;
    for (const ElegantBulletRow* row : card->findChildren<ElegantBulletRow*>()) {
        questions.append(row->textLabel()->text());
    }
    QCOMPARE(questions,
             (QStringList{u"Is the launch date fixed?"_s, u"Should the design notes join too?"_s}));
    // The reasoning shows only while editing; the open questions always.
    QVERIFY(!card->findChild<QWidget*>(u"proposalHeardText"_s));
    tapEditToggle(shown.body());
    const auto* heard = shown.card()->findChild<StyledTextLabel*>(u"proposalHeardText"_s);
    QVERIFY(heard);
    QCOMPARE(heard->text(), u"You asked to pull the launch together."_s);
    QCOMPARE(shown.card()->findChildren<ElegantBulletRow*>().size(), questions.size());

    // Without open questions there is no section for them.
    HitlPayloadController other;
    shown.host.show(interruptMessage(indexedProposal(Json{{"name", "Quiet project"}})), other);
    QVERIFY(!shown.card()->findChild<QWidget*>(u"projectClarify"_s));
}

void TestProjectProposalBody::memberKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("icon");
    QTest::newRow("note") << "note"
                          << "Note" << int(AppIcons::fileText.codePoint);
    QTest::newRow("routine") << "routine"
                             << "Scheduled check-in" << int(AppIcons::alarmClock.codePoint);
    QTest::newRow("sequence") << "sequence"
                              << "Follow-up plan" << 0xE425;
    QTest::newRow("subject") << "subject"
                             << "Tracked topic" << int(AppIcons::hash.codePoint);
    QTest::newRow("task") << "task"
                          << "Task" << int(AppIcons::squareCheckBig.codePoint);
    QTest::newRow("case counts: Routine is another kind")
        << "Routine"
        << "Routine" << int(AppIcons::link.codePoint);
    QTest::newRow("unknown kind") << "goal"
                                  << "goal" << int(AppIcons::link.codePoint);
}

void TestProjectProposalBody::memberKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, label);
    QFETCH(int, icon);
    QCOMPARE(memberKindLabel(kind), label);
    QCOMPARE(int(memberKindIcon(kind).codePoint), icon);
}

void TestProjectProposalBody::batchSubtitles_data()
{
    QTest::addColumn<QString>("brief");
    QTest::addColumn<QString>("subtitle");
    const QString eighty = QString(80, u'a');
    QTest::newRow("exactly 80 shows whole") << eighty << eighty;
    QTest::newRow("81 is cut to 77 and three full stops")
        << eighty + u'b' << QString(77, u'a') + u"..."_s;
    QTest::newRow("empty is none") << QString() << u"<none>"_s;
    QTest::newRow("a pair of surrogates is never split")
        << QString(76, u'a') + u"\U0001F680"_s + QString(10, u'c') << QString(76, u'a') + u"..."_s;
}

void TestProjectProposalBody::batchSubtitles()
{
    QFETCH(QString, brief);
    QFETCH(QString, subtitle);
    QCOMPARE(projectBatchSubtitle(brief).value_or(u"<none>"_s), subtitle);
    QCOMPARE(projectBatchSubtitle(std::nullopt), std::optional<QString>());
}

KELD_TEST(TestProjectProposalBody);
#include "tst_project_proposal_body.moc"
