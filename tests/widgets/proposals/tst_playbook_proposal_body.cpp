#include "support/test_registry.h"

#include "proposal_body_host.h"
#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_radio_row.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/playbook_proposal_body.h"
#include "widgets/proposals/read_only_value.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using namespace ProposalTest;

namespace {

const QString kContentHint = QStringLiteral("e.g. \"Never schedule meetings before 10 AM\"");

// The card of `spec` (the meeting rule unless given), with `extra`'s keys beside the spec.
ShownKind shownRule(const Json& extra = Json::object(), const Json& spec = playbookMeetingRule())
{
    return ShownKind(playbookProposalKind().entry, specEntry(spec, extra), {.size = {560, 1100}});
}

QStringList panelTexts(QWidget* root)
{
    QStringList texts;
    for (auto* panel : root->findChildren<QWidget*>(QStringLiteral("playbookDiffPanel"))) {
        texts.append(panel->accessibleName());
    }
    return texts;
}

} // namespace

class TestPlaybookProposalBody final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dispositions_data();
    void dispositions();
    void conflictChoiceIsSent();
    void conflictWithoutListStillSendsResolution();
    void mergeShowsEditedTextAfterEditing();
    void readModeLines_data();
    void readModeLines();
    void pickingTemporaryShowsValidityAtOnce();
};

void TestPlaybookProposalBody::dispositions_data()
{
    QTest::addColumn<QString>("disposition");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("after");
    addTextRow("merge", {"merge-into-existing", "Here's the merge I drafted",
                         "I found a related rule already \u2014 this expands it. Confirm to "
                         "merge.",
                         "playbookMergeDiff"});
    addTextRow("conflict", {"conflicts-with-existing", "This contradicts a rule you already have",
                            "This contradicts an existing rule. Pick which is canonical.",
                            "playbookConflictBlock"});
    addTextRow("other letter case is a new rule",
               {"Merge-Into-Existing", "Here's the rule I'm capturing", "", ""});
}

void TestPlaybookProposalBody::dispositions()
{
    QFETCH(QString, disposition);
    QFETCH(QString, badge);
    QFETCH(QString, after);
    ShownKind shown =
        shownRule({{"disposition", disposition.toStdString()},
                   {"existingNoteContent", "  No meetings before 9 AM  "},
                   {"conflictsWith", Json::array({{{"content", "Meetings from 8 AM"}}})}});
    InteractiveProposalCard* card = shownItemCard(shown.body());
    QTEST(card->heading(), "heading");
    QVERIFY(card->heroTitle().isEmpty());
    QCOMPARE(card->fieldKeys().first(), QStringLiteral("content"));
    QCOMPARE(shownBadge(shown.body()), badge);
    for (const char* name : {"playbookMergeDiff", "playbookConflictBlock"}) {
        QCOMPARE(bool(shown.body()->findChild<QWidget*>(QString::fromLatin1(name))),
                 after == QLatin1String(name));
    }
}

void TestPlaybookProposalBody::conflictChoiceIsSent()
{
    ShownKind shown = shownRule(
        {{"disposition", "conflicts-with-existing"},
         {"conflictsWith",
          Json::array(
              {{{"noteId", "n1"}, {"content", "Meetings from 8 AM"}, {"reason", " Earlier "}},
               "skipped",
               {{"noteId", "n2"}, {"content", "Stand-up at 9"}, {"reason", "   "}}})}});
    QCOMPARE(panelTexts(shown.body()), QStringList({"Meetings from 8 AM", "Stand-up at 9"}));
    const auto reasons =
        shown.body()->findChildren<ClampedTextLabel*>(QStringLiteral("playbookConflictReason"));
    QCOMPARE(reasons.size(), 1);
    QCOMPARE(reasons.first()->text(), QStringLiteral(" Earlier "));
    QVERIFY(reasons.first()->isItalic());
    QVERIFY(radioLabelled(shown.body(), QStringLiteral("Keep new (supersede old)"))->isSelected());
    QVERIFY(!radioLabelled(shown.body(), QStringLiteral("Keep old (discard new)"))->isSelected());
    tap(radioLabelled(shown.body(), QStringLiteral("Keep both (decide later)")));
    QVERIFY(radioLabelled(shown.body(), QStringLiteral("Keep both (decide later)"))->isSelected());
    QVERIFY(!radioLabelled(shown.body(), QStringLiteral("Keep new (supersede old)"))->isSelected());
    const Json sent = shown.sent();
    QCOMPARE(
        QString::fromStdString(sent.dump()),
        QStringLiteral(R"([{"spec":)") +
            QString::fromStdString(PlaybookSpec::fromJson(playbookMeetingRule()).toJson().dump()) +
            QStringLiteral(R"(,"conflictResolution":"keep-both"}])"));
}

void TestPlaybookProposalBody::conflictWithoutListStillSendsResolution()
{
    ShownKind shown =
        shownRule({{"disposition", "conflicts-with-existing"}, {"conflictsWith", "not a list"}});
    QVERIFY(!shown.body()->findChild<QWidget*>(QStringLiteral("playbookConflictBlock")));
    QVERIFY(shown.body()->findChild<QWidget*>(QStringLiteral("playbookConflictBadge")));
    const Json sent = shown.sent();
    QCOMPARE(sent[0]["conflictResolution"].get<std::string>(), std::string("keep-new"));
}

void TestPlaybookProposalBody::mergeShowsEditedTextAfterEditing()
{
    ShownKind shown = shownRule({{"disposition", "merge-into-existing"},
                                 {"existingNoteContent", "  No meetings before 9 AM  "}});
    QCOMPARE(panelTexts(shown.body()),
             QStringList({"No meetings before 9 AM", "No meetings before 10 AM"}));
    tapEditToggle(shown.body());
    typeInto(fieldWithHint(shown.body(), kContentHint),
             QStringLiteral("No meetings before 10 AM, Fridays off"));
    // Typing alone does not rebuild the card; leaving edit mode does.
    QCOMPARE(panelTexts(shown.body()).last(), QStringLiteral("No meetings before 10 AM"));
    tapEditToggle(shown.body());
    QCOMPARE(panelTexts(shown.body()).last(),
             QStringLiteral("No meetings before 10 AM, Fridays off"));
    QCOMPARE(shownItemCard(shown.body())
                 ->fieldBlock(QStringLiteral("content"))
                 ->findChild<ReadOnlyValue*>()
                 ->shownLines(),
             QStringList{QStringLiteral("No meetings before 10 AM, Fridays off")});

    // A merge without the related rule's text shows no panels.
    ShownKind bare =
        shownRule({{"disposition", "merge-into-existing"}, {"existingNoteContent", 5}});
    QVERIFY(panelTexts(bare.body()).isEmpty());
    QVERIFY(bare.body()->findChild<QWidget*>(QStringLiteral("playbookMergeBadge")));
}

void TestPlaybookProposalBody::readModeLines_data()
{
    // Keys laid over the rule (a null value is kept as null), and keys taken out of it.
    QTest::addColumn<Json>("patch");
    QTest::addColumn<QStringList>("erased");
    // The object name of the chip or label, and its text ("<none>" without one).
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const auto scopeRow = [](const char* row, const char* scope, const Json& tag,
                             const char* chip) {
        const bool untagged = tag.is_null();
        Json patch{{"scope", scope}};
        if (!untagged) {
            patch["customTag"] = tag;
        }
        QTest::addRow("scope: %s", row)
            << patch << (untagged ? QStringList{"customTag"} : QStringList()) << "playbookScopeChip"
            << chip;
    };
    scopeRow("custom with a tag", "playbook:custom", Json("Press"), "Custom: Press");
    scopeRow("custom tag kept untrimmed", "playbook:custom", Json(" Press "), "Custom:  Press ");
    scopeRow("custom with a blank tag", "playbook:custom", Json("  "), "Custom");
    scopeRow("tag ignored for other scopes", "playbook:operations", Json("Press"), "Operations");
    scopeRow("unknown scope is business", "playbook:Business", Json(), "Business preference");
    const auto anchorRow = [](const char* row, const Json& subjectId, const QString& text) {
        QTest::addRow("anchor: %s", row)
            << Json{{"subjectId", subjectId}} << QStringList() << "playbookAnchor" << text;
    };
    anchorRow("long id", Json("0f6a1c2e-9b7d-4a55-8e21-3c4d5e6f7a8b"),
              QStringLiteral("Subject 0f6a1c2e\u2026"));
    anchorRow("short id", Json("abc"), QStringLiteral("Subject abc\u2026"));
    anchorRow("none", Json(), QStringLiteral("Generic (applies broadly)"));
    anchorRow("blank", Json("   "), QStringLiteral("Generic (applies broadly)"));
    const auto validityRow = [](const char* row, const char* scope, const Json& validity,
                                const QString& text) {
        Json patch{{"scope", scope}};
        if (!validity.is_null()) {
            patch["validity"] = validity;
        }
        QTest::addRow("validity: %s", row) << patch << QStringList() << "playbookValidity" << text;
    };
    validityRow("both dates", "playbook:temporary",
                Json{{"from", "2026-03-01T00:00:00Z"}, {"until", "2026-05-31T00:00:00Z"}},
                QStringLiteral("From 1 Mar 2026  \u00B7  Until 31 May 2026"));
    validityRow("only an end", "playbook:temporary", Json{{"until", "2026-05-31T00:00:00Z"}},
                QStringLiteral("Until 31 May 2026"));
    validityRow("no validity", "playbook:temporary", Json(), QStringLiteral("No sunset date set"));
    validityRow("open on both sides", "playbook:temporary", Json::object(),
                QStringLiteral("No sunset date set"));
    validityRow("permanent rule has no row", "playbook:permanent",
                Json{{"until", "2026-05-31T00:00:00Z"}}, QStringLiteral("<none>"));
}

// The scope chip, the anchor and the validity line of a rule in read mode.
void TestPlaybookProposalBody::readModeLines()
{
    QFETCH(Json, patch);
    QFETCH(QStringList, erased);
    QFETCH(QString, name);
    Json spec = playbookMeetingRule();
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        spec[it.key()] = it.value();
    }
    for (const QString& key : erased) {
        spec.erase(key.toStdString());
    }
    ShownKind shown = shownRule(Json::object(), spec);
    QTEST(namedText(shown.body(), qPrintable(name)), "text");
}

void TestPlaybookProposalBody::pickingTemporaryShowsValidityAtOnce()
{
    ShownKind shown = shownRule();
    QVERIFY(!shownItemCard(shown.body())->fieldKeys().contains(QStringLiteral("validity")));
    tapEditToggle(shown.body());
    tap(chipLabelled(shown.body(), QStringLiteral("Temporary rule")));
    QCOMPARE(shownItemCard(shown.body())->fieldKeys(),
             QStringList({"content", "scope", "subjectId", "validity"}));
    QVERIFY(chipLabelled(shown.body(), QStringLiteral("Temporary rule"))->isSelected());
    QCOMPARE(namedText(shown.body(), "playbookValidity"), QStringLiteral("No sunset date set"));
}

KELD_TEST(TestPlaybookProposalBody);
#include "tst_playbook_proposal_body.moc"
