#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_test_support.h"

#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/manuscript_change_row.h"
#include "widgets/proposals/manuscript_edit_proposal_body.h"
#include "widgets/proposals/manuscript_edit_proposal_card.h"
#include "widgets/proposals/manuscript_operation_glyph.h"
#include "widgets/unified_markdown_widget.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

Json proposal(const QString& title, Json changes, std::optional<QString> summary = std::nullopt)
{
    Json json{{"proposalId", "mp-1"},
              {"artifactId", "art-1"},
              {"documentTitle", title.toStdString()},
              {"changes", std::move(changes)}};
    if (summary) {
        json["summary"] = summary->toStdString();
    }
    return json;
}

} // namespace

// The chapter changes' own layout; what approving and declining send are rows of the kinds'
// shared tables.
class TestManuscriptEditProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void cardShowsTheChanges();
    void changeCountLabel_data();
    void changeCountLabel();
    void previewOpensAndCloses();
    void operationGlyphs_data();
    void operationGlyphs();

private:
    QWidget* mount(const Json& payload);

    std::unique_ptr<ProposalTest::ShownKind> m_shown;
};

void TestManuscriptEditProposalBody::cleanup()
{
    m_shown.reset();
}

QWidget* TestManuscriptEditProposalBody::mount(const Json& payload)
{
    m_shown = std::make_unique<ProposalTest::ShownKind>(
        manuscriptEditProposalKind().entry, payload, ProposalTest::ShownWindow{.size = {560, 640}});
    return m_shown->body();
}

// A list of two proposals shows the first; unreadable changes are left out of the list.
void TestManuscriptEditProposalBody::cardShowsTheChanges()
{
    const Json changes = Json::parse(R"([
        {"operation": "add", "summary": "Add a prologue", "body": "# Prologue\n\nIt began at sea."},
        {"operation": "duplicate", "summary": "Copy chapter 2"},
        {"operation": "retitle", "summary": "Rename chapter 3", "newTitle": "Landfall"},
        {"operation": "remove"},
        "not a change"])");
    const Json payload =
        Json::array({proposal(u"The Long Voyage"_s, changes, u"  Tighten the opening.  "_s),
                     proposal(u"Another book"_s, Json::array())});
    auto* card = qobject_cast<ManuscriptEditProposalCard*>(mount(payload));
    QVERIFY(card);
    QCOMPARE(card->proposalCard()->heading(), u"Update chapters in \"The Long Voyage\"?"_s);
    const auto* heard = card->findChild<StyledTextLabel*>(u"proposalHeardText"_s);
    QVERIFY(heard);
    QCOMPARE(heard->text(), u"Tighten the opening."_s);
    QCOMPARE(card->proposalCard()->fieldKeys(), QStringList{u"changes"_s});
    QStringList summaries;
    for (const ManuscriptChangeRow* row : card->findChildren<ManuscriptChangeRow*>()) {
        summaries.append(row->summary());
    }
    QCOMPARE(summaries, (QStringList{u"Add a prologue"_s, u"Rename chapter 3"_s}));
    // Nothing is kept in the controller: the proposal has no edits.
    QVERIFY(!m_shown->controller.kindState.has_value());
}

void TestManuscriptEditProposalBody::changeCountLabel_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("summary");
    QTest::newRow("none") << 0 << "0 changes" << false;
    QTest::newRow("one") << 1 << "1 change" << true;
    QTest::newRow("three") << 3 << "3 changes" << false;
}

void TestManuscriptEditProposalBody::changeCountLabel()
{
    QFETCH(int, count);
    QFETCH(QString, label);
    QFETCH(bool, summary);
    Json changes = Json::array();
    for (int i = 0; i < count; ++i) {
        changes.push_back({{"operation", "replace"}, {"summary", "Change " + std::to_string(i)}});
    }
    // A blank summary leaves "We heard you say" out.
    auto* card = qobject_cast<ManuscriptEditProposalCard*>(mount(
        proposal(u"Book"_s, changes, summary ? std::optional<QString>(u"   "_s) : std::nullopt)));
    QVERIFY(card);
    QWidget* block = card->proposalCard()->fieldBlock(u"changes"_s);
    QVERIFY(block);
    QStringList texts;
    for (const StyledTextLabel* text : block->findChildren<StyledTextLabel*>()) {
        texts.append(text->text());
    }
    QVERIFY2(texts.contains(label.toUpper()) || texts.contains(label),
             qPrintable(texts.join(u'|')));
    QCOMPARE(ManuscriptEditProposalCard::changesLabel(count), label);
    QCOMPARE(int(card->findChildren<ManuscriptChangeRow*>().size()), count);
    QVERIFY(!card->findChild<QWidget*>(u"proposalHeardLabel"_s));
}

void TestManuscriptEditProposalBody::previewOpensAndCloses()
{
    const Json changes = Json::parse(R"([
        {"operation": "replace", "summary": "Rewrite chapter 1", "body": "**Bold** start"},
        {"operation": "replace", "summary": "Blank rewrite", "body": "  \n  "},
        {"operation": "reorder", "summary": "Move chapter 4", "toIndex": 1}])");
    auto* card = qobject_cast<ManuscriptEditProposalCard*>(mount(proposal(u"Book"_s, changes)));
    const QList<ManuscriptChangeRow*> rows = card->findChildren<ManuscriptChangeRow*>();
    QCOMPARE(rows.size(), 3);
    ManuscriptChangeRow* withBody = rows.at(0);
    QVERIFY(withBody->hasPreview());
    QVERIFY(withBody->header()->isTappable());
    auto* disclosure = withBody->findChild<LineIconView*>(u"manuscriptChangeDisclosure"_s);
    QVERIFY(disclosure);
    QCOMPARE(int(disclosure->icon().codePoint), 0xE06D);
    QVERIFY(!withBody->preview());
    QTRY_VERIFY(withBody->header()->width() > 0);
    ProposalTest::tap(withBody->header());
    QVERIFY(withBody->isExpanded());
    QVERIFY(withBody->preview());
    auto* markdown = withBody->preview()->findChild<UnifiedMarkdownWidget*>();
    QVERIFY(markdown);
    QVERIFY(markdown->options().variant == MarkdownWidgetVariant::compact);
    QCOMPARE(markdown->markdown(), u"**Bold** start"_s);
    QCOMPARE(int(disclosure->icon().codePoint), 0xE070);
    ProposalTest::tap(withBody->header());
    QVERIFY(!withBody->isExpanded());
    QTRY_VERIFY(!withBody->preview());
    QCOMPARE(int(disclosure->icon().codePoint), 0xE06D);

    // A body of blanks, or none: no disclosure, and taps do nothing.
    for (ManuscriptChangeRow* row : {rows.at(1), rows.at(2)}) {
        QVERIFY(!row->hasPreview());
        QVERIFY(!row->header()->isTappable());
        QVERIFY(!row->findChild<LineIconView*>(u"manuscriptChangeDisclosure"_s));
        ProposalTest::tap(row->header());
        row->toggleExpanded();
        QVERIFY(!row->isExpanded());
        QVERIFY(!row->preview());
    }
}

void TestManuscriptEditProposalBody::operationGlyphs_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("glyph");
    QTest::newRow("add") << "add" << 0xE13D;
    QTest::newRow("replace") << "replace" << 0xE145;
    QTest::newRow("retitle") << "retitle" << 0xE1F9;
    QTest::newRow("remove") << "remove" << 0xE18E;
    QTest::newRow("reorder") << "reorder" << 0xE37D;
}

void TestManuscriptEditProposalBody::operationGlyphs()
{
    QFETCH(QString, operation);
    QFETCH(int, glyph);
    const Json changes = Json::array({{{"operation", operation.toStdString()}, {"summary", "S"}}});
    auto* card = qobject_cast<ManuscriptEditProposalCard*>(mount(proposal(u"Book"_s, changes)));
    auto* mark = card->findChild<ManuscriptOperationGlyph*>();
    QVERIFY(mark);
    QCOMPARE(int(mark->icon().codePoint), glyph);
}

KELD_TEST(TestManuscriptEditProposalBody);
#include "tst_manuscript_edit_proposal_body.moc"
