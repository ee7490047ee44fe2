#include "support/test_registry.h"

#include "proposal_test_support.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/proposals/edit_mode_toggle.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/supporting_value.h"
#include "widgets/proposals/update_badge.h"

#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

ProposalFieldSchema field(const QString& key, const QString& label, const QString& description = {})
{
    return {key, label, description, [key](QWidget*) -> QWidget* {
                return new ReadOnlyValue(key + QStringLiteral(" value"));
            }};
}

// The logical heights of the gaps in a block, top to bottom.
QList<double> gapsOf(QWidget* block)
{
    QList<double> gaps;
    for (int i = 0; i < block->layout()->count(); ++i) {
        if (auto* gap = qobject_cast<ScaledGap*>(block->layout()->itemAt(i)->widget())) {
            gaps.append(gap->logicalHeight());
        }
    }
    return gaps;
}

} // namespace

class TestInteractiveProposalCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bareCardShowsHeadingAndBlocksOnly();
    void fullCardShowsEveryPart();
    void fieldBlocks();
    void readOnlyValueLines_data();
    void readOnlyValueLines();
    void supportingValue();
    void updateBadgeTexts_data();
    void updateBadgeTexts();
    void textFieldKeyboards_data();
    void textFieldKeyboards();
    void editToggleRunsItsAction();
};

void TestInteractiveProposalCard::bareCardShowsHeadingAndBlocksOnly()
{
    InteractiveProposalCard card({.schema = {field("a", "First"), field("b", "Second")},
                                  .heading = QStringLiteral("Here's what I drafted for you")});
    QCOMPARE(card.heading(), QStringLiteral("Here's what I drafted for you"));
    QCOMPARE(card.fieldKeys(), QStringList({"a", "b"}));
    for (const char* absent : {"proposalHeroTitle", "proposalHeardLabel", "proposalHeardText"}) {
        QVERIFY2(!card.findChild<QWidget*>(QString::fromLatin1(absent)), absent);
    }
    QVERIFY(!card.findChild<UpdateBadge*>());
    QCOMPARE(card.elevation(), ElegantElevation::standard);
    QCOMPARE(card.radius(), 6.0);
    QCOMPARE(card.padding(), QMarginsF(20, 20, 20, 20));
}

void TestInteractiveProposalCard::fullCardShowsEveryPart()
{
    auto* badge = new UpdateBadge(QStringLiteral("Q3 revenue"));
    auto* after = new QWidget;
    auto* trailing = new EditModeToggle(false, {});
    InteractiveProposalCard card({.schema = {field("a", "First")},
                                  .heading = QStringLiteral("Heading"),
                                  .heardText = QStringLiteral("Track my egg yield"),
                                  .badge = badge,
                                  .afterFields = after,
                                  .headingTrailing = trailing,
                                  .heroTitle = QStringLiteral("Egg yield")});
    QCOMPARE(card.heroTitle(), QStringLiteral("Egg yield"));
    auto* heard = card.findChild<StyledTextLabel*>(QStringLiteral("proposalHeardLabel"));
    QVERIFY(heard);
    QCOMPARE(heard->text(), QStringLiteral("We heard you say"));
    QCOMPARE(card.findChild<StyledTextLabel*>(QStringLiteral("proposalHeardText"))->text(),
             QStringLiteral("Track my egg yield"));
    QVERIFY(card.isAncestorOf(badge));
    QVERIFY(card.isAncestorOf(after));
    QVERIFY(card.isAncestorOf(trailing));
}

void TestInteractiveProposalCard::fieldBlocks()
{
    InteractiveProposalCard card({.schema = {field("plain", "Goal name"),
                                             field("described", "Unit", "What it is counted in"),
                                             field("failing", "Cadence")},
                                  .fieldErrors = {{"failing", "Pick a cadence"}}});
    QWidget* plain = card.fieldBlock("plain");
    QCOMPARE(plain->findChild<StyledTextLabel*>("proposalFieldLabel")->text(),
             QStringLiteral("GOAL NAME"));
    // No description: no description line and no gap for it.
    QVERIFY(!plain->findChild<QWidget*>("proposalFieldDescription"));
    QCOMPARE(gapsOf(plain), QList<double>({4}));
    QWidget* described = card.fieldBlock("described");
    QCOMPARE(described->findChild<StyledTextLabel*>("proposalFieldDescription")->text(),
             QStringLiteral("What it is counted in"));
    QCOMPARE(gapsOf(described), QList<double>({2, 4}));
    QVERIFY(!described->findChild<QWidget*>("proposalFieldError"));
    QWidget* failing = card.fieldBlock("failing");
    QCOMPARE(failing->findChild<StyledTextLabel*>("proposalFieldErrorText")->text(),
             QStringLiteral("Pick a cadence"));
    QCOMPARE(gapsOf(failing), QList<double>({4, 6}));
    QVERIFY(failing->findChild<ReadOnlyValue*>());
}

void TestInteractiveProposalCard::readOnlyValueLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("empty");
    QTest::newRow("blanks show the dash") << "  \n " << false << QStringList{"\u2014"} << true;
    QTest::newRow("trimmed") << "  Eggs  " << false << QStringList{"Eggs"} << false;
    QTest::newRow("plain form keeps the lines together")
        << "Eggs\nHigher is better" << false << QStringList{"Eggs\nHigher is better"} << false;
    QTest::newRow("blank line between shows the second line once")
        << "Eggs\n\n  Higher is better \n"
        << true << QStringList{"Eggs", "Higher is better"} << false;
    QTest::newRow("multi-line blanks show the dash")
        << " " << true << QStringList{"\u2014"} << true;
}

void TestInteractiveProposalCard::readOnlyValueLines()
{
    QFETCH(QString, text);
    QFETCH(bool, multiLine);
    ReadOnlyValue value(text, multiLine);
    QTEST(value.shownLines(), "lines");
    QTEST(value.isEmptyValue(), "empty");
    const auto labels = value.findChildren<StyledTextLabel*>();
    QCOMPARE(labels.size(), value.shownLines().size());
    if (labels.size() > 1) {
        QCOMPARE(labels.at(1)->textStyle().size, 14.0);
    }
}

void TestInteractiveProposalCard::supportingValue()
{
    QCOMPARE(SupportingValue("  5 steps ").text(), QStringLiteral("5 steps"));
    QCOMPARE(SupportingValue(" ", false).text(), QString());
    SupportingValue dashed(" ", true);
    QCOMPARE(dashed.text(), QStringLiteral("\u2014"));
    QVERIFY(dashed.showsDash());
}

void TestInteractiveProposalCard::updateBadgeTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("noun");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("text");
    ProposalTest::addTextRow("named, trimmed",
                             {"  Q3 revenue ", "goal", "update",
                              "I found \"Q3 revenue\" already \u2014 I'll update it in place."});
    ProposalTest::addTextRow(
        "blank name uses the kind's noun",
        {"  ", "stream", "update", "I found this stream already \u2014 I'll update it in place."});
    ProposalTest::addTextRow(
        "refreshing a widget",
        {"", "widget", "refresh", "I found this widget already \u2014 I'll refresh it in place."});
    ProposalTest::addTextRow("refreshing a named widget",
                             {"Sales", "widget", "refresh",
                              "I found \"Sales\" already \u2014 I'll refresh it in place."});
}

void TestInteractiveProposalCard::updateBadgeTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, noun);
    QFETCH(QString, verb);
    UpdateBadge badge(name, {.noun = noun, .verb = verb});
    QTEST(badge.text(), "text");
    QCOMPARE(UpdateBadge::textFor(std::nullopt, {.noun = noun, .verb = verb}).contains(noun), true);
}

void TestInteractiveProposalCard::textFieldKeyboards_data()
{
    using K = ProposalTextField::KeyboardType;
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("given"); // -1: none
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<bool>("multiline");
    QTest::newRow("one line: plain text") << 1 << -1 << false << int(K::text) << false;
    QTest::newRow("three lines: multi-line") << 3 << -1 << false << int(K::multiline) << true;
    QTest::newRow("given kind wins")
        << 1 << int(K::emailAddress) << false << int(K::emailAddress) << false;
    QTest::newRow("numeric flag") << 1 << -1 << true << int(K::number) << false;
}

void TestInteractiveProposalCard::textFieldKeyboards()
{
    QFETCH(int, lines);
    QFETCH(int, given);
    QFETCH(bool, numeric);
    ProposalTextField::Options options{.maxLines = lines, .numeric = numeric};
    if (given >= 0) {
        options.keyboard = ProposalTextField::KeyboardType(given);
    }
    ProposalTextField field(QStringLiteral("start"), QStringLiteral("Hint"), options);
    QTEST(int(field.keyboardType()), "keyboard");
    QTEST(field.isMultiline(), "multiline");
    QCOMPARE(field.text(), QStringLiteral("start"));
    QCOMPARE(field.editor()->accessibleName(), QStringLiteral("Hint"));
    QString reported;
    connect(&field, &ProposalTextField::textEdited, this,
            [&reported](const QString& t) { reported = t; });
    ProposalTest::typeInto(&field, QStringLiteral("typed"));
    QCOMPARE(reported, QStringLiteral("typed"));
    // Text set from code is not reported as an edit.
    field.setText(QStringLiteral("from code"));
    QCOMPARE(reported, QStringLiteral("typed"));
}

void TestInteractiveProposalCard::editToggleRunsItsAction()
{
    int runs = 0;
    auto toggle = std::make_unique<EditModeToggle>(true, [&runs] { ++runs; });
    QCOMPARE(toggle->text(), QStringLiteral("Done editing"));
    QCOMPARE(toggle->button()->accessibleName(), QStringLiteral("Done editing"));
    toggle->show();
    ProposalTest::tap(toggle->button());
    QCOMPARE(runs, 1);
    QCOMPARE(EditModeToggle(false, {}).text(), QStringLiteral("Edit"));
}

KELD_TEST(TestInteractiveProposalCard);
#include "tst_interactive_proposal_card.moc"
