#include "support/test_registry.h"

#include "prerequisite_test_support.h"
#include "proposal_test_support.h"

#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/batch_table_row.h"
#include "widgets/proposals/project_member_chip.h"
#include "widgets/proposals/project_proposal_body.h"
#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/supporting_value.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace PrerequisiteTest;
using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

const char* const kLaunch =
    R"({"proposalIndexId": "p-1", "reasoning": "You asked to pull the launch together.",
  "ambiguities": [{"field": "targetDate", "question": "Is the launch date fixed?"},
                  {"field": "members", "question": "Should the design notes join too?"}],
  "spec": {"name": "Spring launch", "brief": "Everything for the April launch.", "targetDate": "2025-03-07",
           "initialMemberLinks": [
             {"memberKind": "routine", "memberId": "r-1", "memberName": "Weekly check", "role": "cadence"},
             {"memberKind": "Routine", "memberId": "r-2", "memberName": "Odd one"},
             {"memberKind": "task", "memberId": "t-1", "memberName": "Book venue"},
             {"memberKind": "note", "memberId": "n-1"}]}})";

QString chipsOf(const QWidget* root)
{
    QStringList chips;
    for (const ProjectMemberChip* chip : root->findChildren<ProjectMemberChip*>()) {
        chips.append(chip->memberName() + u'/' + chip->kindLabel());
    }
    return chips.join(u", "_s);
}

QString fieldText(const InteractiveProposalCard* card, const QString& key)
{
    QWidget* block = card->fieldBlock(key);
    if (!block) {
        return u"<none>"_s;
    }
    if (const auto* value = block->findChild<ReadOnlyValue*>()) {
        return value->shownLines().join(u'\n');
    }
    if (const auto* value = block->findChild<SupportingValue*>()) {
        return value->text();
    }
    return chipsOf(block);
}

} // namespace

class TestProjectProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void readOnlyCard();
    void fieldsShownOnlyWhenPresent_data();
    void fieldsShownOnlyWhenPresent();
    void memberKinds_data();
    void memberKinds();
    void renameSurvivesARedraw();
    void batchTable();
    void batchSubtitles_data();
    void batchSubtitles();

private:
    QWidget* mount(const Json& payload);

    HitlPayloadController m_controller;
    std::unique_ptr<QWidget> m_window;
    std::optional<Message> m_message;
};

void TestProjectProposalBody::cleanup()
{
    m_window.reset();
    m_controller = HitlPayloadController();
}

QWidget* TestProjectProposalBody::mount(const Json& payload)
{
    m_message = ProposalTest::interruptMessage(payload);
    m_window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(m_window.get());
    QWidget* body = projectProposalKind().entry.render(m_window.get(), *m_message, m_controller);
    column->addWidget(body);
    m_window->resize(560, 720);
    m_window->show();
    return body;
}

void TestProjectProposalBody::readOnlyCard()
{
    auto* card = qobject_cast<ProposalItemCard*>(mount(Json::array({Json::parse(kLaunch)})));
    QVERIFY(card);
    InteractiveProposalCard* shell = card->proposalCard();
    QCOMPARE(shell->heading(), u"Here's a project I'd set up for you"_s);
    QCOMPARE(shell->heroTitle(), u"Spring launch"_s);
    QCOMPARE(shell->fieldKeys(), (QStringList{u"brief"_s, u"targetDate"_s, u"members"_s}));
    QCOMPARE(fieldText(shell, u"brief"_s), u"Everything for the April launch."_s);
    QCOMPARE(fieldText(shell, u"targetDate"_s), u"7 Mar 2025"_s);
    // The link without a name was left out by the reader.
    QCOMPARE(fieldText(shell, u"members"_s),
             u"Weekly check/Scheduled check-in, Odd one/Routine, Book venue/Task"_s);
    // The reasoning shows only while editing; the open questions always.
    QVERIFY(!shell->findChild<QWidget*>(u"proposalHeardText"_s));
    QStringList questions;
    for (const ElegantBulletRow* row : shell->findChildren<ElegantBulletRow*>()) {
        questions.append(row->textLabel()->text());
    }
    QCOMPARE(questions,
             (QStringList{u"Is the launch date fixed?"_s, u"Should the design notes join too?"_s}));
    card->toggleEditing();
    shell = card->proposalCard();
    QCOMPARE(shell->heroTitle(), QString());
    QCOMPARE(shell->fieldKeys(),
             (QStringList{u"name"_s, u"brief"_s, u"targetDate"_s, u"members"_s}));
    const auto* heard = shell->findChild<StyledTextLabel*>(u"proposalHeardText"_s);
    QVERIFY(heard);
    QCOMPARE(heard->text(), u"You asked to pull the launch together."_s);
    QVERIFY(ProposalTest::fieldWithHint(shell, u"e.g. \"Q3 website refresh\""_s));
}

void TestProjectProposalBody::fieldsShownOnlyWhenPresent_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("date");
    QTest::newRow("name only: the title and no fields")
        << R"({"name": "Quiet project"})" << QStringList() << "<none>";
    QTest::newRow("blank brief and date are left out")
        << R"({"name": "P", "brief": "   ", "targetDate": " ", "initialMemberLinks": []})"
        << QStringList() << "<none>";
    QTest::newRow("a date in words shows as written")
        << R"({"name": "P", "targetDate": "next spring"})" << QStringList{u"targetDate"_s}
        << "next spring";
}

void TestProjectProposalBody::fieldsShownOnlyWhenPresent()
{
    QFETCH(QString, spec);
    QFETCH(QStringList, keys);
    QFETCH(QString, date);
    Json item{{"proposalIndexId", "p-1"}, {"spec", Json::parse(spec.toStdString())}};
    auto* card = qobject_cast<ProposalItemCard*>(mount(item));
    QVERIFY(card);
    QCOMPARE(card->proposalCard()->fieldKeys(), keys);
    QCOMPARE(fieldText(card->proposalCard(), u"targetDate"_s), date);
    QVERIFY(!card->proposalCard()->findChild<QWidget*>(u"projectClarify"_s));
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

void TestProjectProposalBody::renameSurvivesARedraw()
{
    const Json item{{"proposalIndexId", "p-1"}, {"spec", {{"name", "Old name"}}}};
    auto* card = qobject_cast<ProposalItemCard*>(mount(item));
    card->toggleEditing();
    ProposalTest::typeInto(ProposalTest::fieldWithHint(card, u"e.g. \"Q3 website refresh\""_s),
                           QString());
    delete card;
    const QString bare =
        uR"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"name":"Old name","initialMemberLinks":[]}]})"_s;
    // No card shows the state: the project goes as proposed.
    QCOMPARE(eventText(projectProposalKind().entry.confirmEvent(nullptr, *m_message, m_controller)),
             bare);
    auto* again = qobject_cast<ProposalItemCard*>(
        projectProposalKind().entry.render(m_window.get(), *m_message, m_controller));
    QVERIFY(again);
    QVERIFY(again->state()->isEditing());
    QCOMPARE(ProposalTest::fieldWithHint(again, u"e.g. \"Q3 website refresh\""_s)->text(),
             QString());
    // An emptied name is sent empty.
    QCOMPARE(
        eventText(projectProposalKind().entry.confirmEvent(nullptr, *m_message, m_controller)),
        uR"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"name":"","initialMemberLinks":[]}]})"_s);
    delete again;
    // Another project under the same card starts afresh.
    m_message = ProposalTest::interruptMessage(
        Json{{"proposalIndexId", "p-2"}, {"spec", {{"name", "New one"}}}});
    auto* other = qobject_cast<ProposalItemCard*>(
        projectProposalKind().entry.render(m_window.get(), *m_message, m_controller));
    QVERIFY(other);
    QCOMPARE(other->proposalCard()->heroTitle(), u"New one"_s);
    delete other;
}

void TestProjectProposalBody::batchTable()
{
    const Json payload =
        Json::array({Json::parse(kLaunch), Json::parse(R"({"proposalIndexId": "p-2",
          "spec": {"name": "Hiring", "brief": ""}})"),
                     Json{{"proposalIndexId", "p-3"}}});
    auto* table = qobject_cast<BatchProposalTable*>(mount(payload));
    QVERIFY(table);
    QCOMPARE(table->heading(), u"Projects I'd start for you"_s);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->row(0)->row().title, u"Spring launch"_s);
    QCOMPARE(table->row(0)->row().subtitle,
             std::optional<QString>(u"Everything for the April launch."_s));
    QVERIFY(!table->row(0)->row().tag);
    QVERIFY(table->row(0)->row().detailLines.isEmpty());
    QCOMPARE(table->row(1)->row().subtitle, std::optional<QString>());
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
