#include "support/voice_test_host.h"
#include "support/test_registry.h"

#include "models/research_step_records.h"
#include "services/streams/transcription_state.h"
#include "state/voice_dictation_controller.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/research_identity_cards.h"
#include "widgets/onboarding/research_step_widgets.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

namespace ResearchWidgetsTest {

// Whether `root` holds a label with exactly `text` that is not hidden on purpose.
bool shows(const QWidget* root, const QString& text)
{
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        if (label->text() == text && !label->isHidden()) {
            return true;
        }
    }
    return false;
}

QWidget* named(const QWidget* root, const QString& name)
{
    for (QWidget* widget : root->findChildren<QWidget*>(name)) {
        bool hidden = false;
        for (const QWidget* w = widget; w && w != root; w = w->parentWidget()) {
            hidden = hidden || (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide));
        }
        if (!hidden) {
            return widget;
        }
    }
    return nullptr;
}

SubstepGenerateResult found(const QStringList& labels)
{
    SubstepGenerateResult result;
    result.source = QStringLiteral("web");
    for (const QString& label : labels) {
        result.candidates.append({QString(), label, 1.0});
    }
    return result;
}

ResearchSectionCard::Params cardParams(const ResearchSectionState& section)
{
    ResearchSectionCard::Params params;
    params.piece.id = QStringLiteral("offer");
    params.piece.title = QStringLiteral("What you offer");
    params.section = section;
    params.retryOffered = true;
    params.onConfirm = [] {};
    params.onAnswer = [] {};
    params.onRetry = [] {};
    params.onSkip = [] {};
    return params;
}

} // namespace ResearchWidgetsTest

using ResearchWidgetsTest::named;
using ResearchWidgetsTest::shows;

class TestResearchStepWidgets final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "Looks right" shows while the findings equal their baseline: an edit hides it, undoing
    // the edit brings it back. A thin piece shows it over an empty text, with the controls.
    void looksRightFollowsTheBaseline()
    {
        TextController text(QStringLiteral("- Bread"));
        ResearchSectionCard card(ResearchWidgetsTest::cardParams(
            ResearchSectionState::ready(&text, QStringLiteral("- Bread"),
                                        ResearchWidgetsTest::found({QStringLiteral("Bread")}))));
        card.resize(700, 500);
        card.show();
        QVERIFY(named(&card, QStringLiteral("research-looks-right")));
        QVERIFY(!named(&card, QStringLiteral("research-piece-controls")));
        text.setText(QStringLiteral("- Bread\n- Cakes"));
        QVERIFY(!card.showsLooksRight());
        QVERIFY(!named(&card, QStringLiteral("research-looks-right")));
        text.setText(QStringLiteral("- Bread"));
        QVERIFY(named(&card, QStringLiteral("research-looks-right")));

        TextController empty;
        ResearchSectionCard thin(ResearchWidgetsTest::cardParams(
            ResearchSectionState::ready(&empty, QString(), ResearchWidgetsTest::found({}))));
        thin.resize(700, 500);
        thin.show();
        QCOMPARE(thin.findChild<ElegantToneChip*>()->label(), QStringLiteral("Found little"));
        QVERIFY(shows(&thin, QStringLiteral("I found very little on this.")));
        QVERIFY(named(&thin, QStringLiteral("research-looks-right")));
        QVERIFY(named(&thin, QStringLiteral("research-piece-controls")));
        QCOMPARE(thin.findChild<ElegantTextField*>()->hintText(),
                 QString::fromUtf8(ResearchSectionCard::kEditorHint));
    }

    // An error piece with an empty message: "Couldn't load", its line, no message, controls.
    void errorPieceWithoutMessage()
    {
        TextController text;
        ResearchSectionCard card(
            ResearchWidgetsTest::cardParams(ResearchSectionState::error(&text, QString())));
        card.resize(700, 400);
        card.show();
        QCOMPARE(card.findChild<ElegantToneChip*>()->label(), QStringLiteral("Couldn't load"));
        QVERIFY(shows(&card, QStringLiteral("I had trouble loading this.")));
        QVERIFY(!named(&card, QStringLiteral("research-section-message")));
        QVERIFY(named(&card, QStringLiteral("research-piece-controls")));
    }

    // A tap on a confirmed card unconfirms it, on a skipped one unskips it, on an open one
    // changes nothing.
    void headerTapsFollowThePage()
    {
        TextController text;
        int unconfirmed = 0;
        int unskipped = 0;
        auto params = ResearchWidgetsTest::cardParams(ResearchSectionState::loading(&text));
        params.onUnconfirm = [&unconfirmed] { ++unconfirmed; };
        params.onUnskip = [&unskipped] { ++unskipped; };
        {
            ResearchSectionCard open(params);
            open.headerTapped();
        }
        params.confirmed = true;
        {
            ResearchSectionCard confirmed(params);
            QVERIFY(!confirmed.isOpen());
            confirmed.headerTapped();
        }
        params.confirmed = false;
        params.skipped = true;
        {
            ResearchSectionCard skipped(params);
            skipped.headerTapped();
        }
        QCOMPARE(unconfirmed, 1);
        QCOMPARE(unskipped, 1);
    }

    void controlsCollapseBelow380_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("379") << 379 << false;
        QTest::newRow("380") << 380 << true;
    }

    void controlsCollapseBelow380()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        ResearchPieceControls controls([] {}, {}, [] {});
        controls.resize(width, 60);
        controls.show();
        QTRY_COMPARE(controls.isWide(), wide);
        QCOMPARE(named(&controls, QStringLiteral("research-more")) != nullptr, !wide);
        if (wide) {
            QVERIFY(!named(&controls, QStringLiteral("research-retry"))->isEnabled());
            QVERIFY(named(&controls, QStringLiteral("research-skip"))->isEnabled());
        }
        QVERIFY(!controls.retryOffered());
    }

    void competitorTexts()
    {
        QCOMPARE(ResearchCompetitorsChapter::titleCasePlatform(QString()), QString());
        QCOMPARE(ResearchCompetitorsChapter::titleCasePlatform(QStringLiteral("YOUTUBE")),
                 QStringLiteral("YouTube"));
        QCOMPARE(ResearchCompetitorsChapter::titleCasePlatform(QStringLiteral("LINKEDIN")),
                 QStringLiteral("Linkedin"));
        QCOMPARE(ResearchCompetitorsChapter::stripUrlScheme(QStringLiteral("https://a.test/x/")),
                 QStringLiteral("a.test/x"));
        QCOMPARE(ResearchCompetitorsChapter::stripUrlScheme(QStringLiteral("HTTPS://a.test")),
                 QStringLiteral("HTTPS://a.test"));
        QCOMPARE(ResearchCompetitorsChapter::platformChipText({QStringLiteral("twitter"), {}}),
                 QStringLiteral("Twitter"));
        QCOMPARE(ResearchCompetitorsChapter::platformChipText({{}, QStringLiteral("acme")}),
                 QStringLiteral(" · @acme"));
        CompetitorOutcomeEntry outcome;
        outcome.name = QStringLiteral("Acme");
        outcome.status = QStringLiteral("partial");
        outcome.platformsResolved = {QStringLiteral("twitter"), QStringLiteral("youtube")};
        QCOMPARE(ResearchCompetitorsChapter::headlineFor(outcome),
                 QStringLiteral("I'm watching Acme on Twitter and YouTube, but not everywhere."));
        outcome.status = QStringLiteral("no-handles");
        QCOMPARE(ResearchCompetitorsChapter::headlineFor(outcome),
                 QStringLiteral("I know Acme by name, but not their accounts."));
        outcome.status = QStringLiteral("failed");
        QCOMPARE(ResearchCompetitorsChapter::headlineFor(outcome),
                 QStringLiteral("I couldn't start watching Acme."));
    }

    // No proposals: only the fallback line, whatever the outcomes or error. While saving the
    // cards and "Looks right" do nothing. Clean outcomes give no notices at all.
    void competitorsChapterStates()
    {
        ResearchCompetitorsChapter::Params params;
        params.saveError = true;
        CompetitorOutcomeEntry failed;
        failed.name = QStringLiteral("Acme");
        failed.status = QStringLiteral("failed");
        params.outcomes = {failed};
        {
            ResearchCompetitorsChapter empty(params);
            QVERIFY(shows(&empty, QString::fromUtf8(ResearchCompetitorsChapter::kNoProposals)));
            QCOMPARE(empty.findChildren<StyledTextLabel*>().size(), 1);
        }
        CompetitorProposalEntry proposal;
        proposal.id = QStringLiteral("c1");
        proposal.name = QStringLiteral("Acme");
        params.proposals = {proposal};
        params.saving = true;
        int toggles = 0;
        params.onToggle = [&toggles](const QString&) { ++toggles; };
        params.onApprove = [] {};
        {
            ResearchCompetitorsChapter saving(params);
            saving.show();
            QVERIFY(!named(&saving, QStringLiteral("research-competitors-approve"))->isEnabled());
            QVERIFY(!named(&saving, QStringLiteral("research-competitor-tick"))->isEnabled());
            QVERIFY(shows(&saving, QString::fromUtf8(ResearchCompetitorsChapter::kSaveFailed)));
            QVERIFY(shows(&saving, QStringLiteral("I couldn't start watching Acme.")));
        }
        QCOMPARE(toggles, 0);
        params.saving = false;
        params.saveError = false;
        params.outcomes = {CompetitorOutcomeEntry{}};
        ResearchCompetitorsChapter clean(params);
        clean.show();
        QVERIFY(!named(&clean, QStringLiteral("research-outcome-notices")));
        QVERIFY(!shows(&clean, QString::fromUtf8(ResearchCompetitorsChapter::kConnectionsLine)));
        QTest::mouseClick(named(&clean, QStringLiteral("research-competitor-tick")),
                          Qt::LeftButton);
        QCOMPARE(toggles, 1);
    }

    // One row: no remove; two rows: both removable; at the most rows no "Add location";
    // "Looks right" follows the names as they are typed.
    void operatesChapterRows()
    {
        std::vector<std::unique_ptr<OperatesLocationRow>> rows;
        rows.push_back(std::make_unique<OperatesLocationRow>());
        ResearchOperatesChapter::Params params;
        params.rows = {rows.front().get()};
        params.maxLocations = 2;
        params.onApprove = [] {};
        params.onAddRow = [] {};
        {
            ResearchOperatesChapter one(params);
            one.show();
            QVERIFY(!named(&one, QStringLiteral("research-location-remove")));
            QVERIFY(named(&one, QStringLiteral("research-add-location")));
            QVERIFY(!named(&one, QStringLiteral("research-operates-approve"))->isEnabled());
            rows.front()->controller()->setText(QStringLiteral("Lyon"));
            QVERIFY(named(&one, QStringLiteral("research-operates-approve"))->isEnabled());
        }
        rows.push_back(std::make_unique<OperatesLocationRow>());
        params.rows.append(rows.back().get());
        ResearchOperatesChapter two(params);
        two.show();
        QCOMPARE(two.findChildren<QWidget*>(QStringLiteral("research-location-remove")).size(), 2);
        QVERIFY(!named(&two, QStringLiteral("research-add-location")));
        QCOMPARE(
            two.findChild<ElegantTextField*>(QStringLiteral("research-location-1"))->hintText(),
            QStringLiteral("Location name"));
    }

    void singleLocationMode()
    {
        ResearchOperatesChapter::Params params;
        params.singleLocationMode = true;
        params.saving = true;
        params.saveError = true;
        params.onConfirmSingleLocation = [] {};
        params.onExpandToList = [] {};
        ResearchOperatesChapter chapter(params);
        chapter.show();
        QVERIFY(shows(&chapter, QString::fromUtf8(ResearchOperatesChapter::kDefaultQuestion)));
        QVERIFY(shows(&chapter, QString::fromUtf8(ResearchOperatesChapter::kSingleSaveFailed)));
        auto* yes =
            qobject_cast<PrimaryButton*>(named(&chapter, QStringLiteral("research-one-place")));
        QCOMPARE(yes->text(), QStringLiteral("Saving..."));
        QVERIFY(!yes->isEnabled());
        QVERIFY(!named(&chapter, QStringLiteral("research-more-locations"))->isEnabled());
    }

    // While dictation records the box shows no field; when it stops the field is back.
    void sharedBoxHidesTheFieldWhileRecording()
    {
        VoiceTestHost host;
        TextController text(QStringLiteral("Hello"));
        VoiceDictationController voice(&text);
        QVERIFY(host.dictateUntilRecording());
        {
            ResearchSharedTextbox box(&text, &voice);
            QVERIFY(!box.field());
        }
        QVERIFY(host.endDictation());
        ResearchSharedTextbox box(&text, &voice);
        QVERIFY(box.field());
        QCOMPARE(static_cast<ElegantTextField*>(box.field())->text(), QStringLiteral("Hello"));
        QCOMPARE(box.field()->objectName(), QStringLiteral("research-page-free-text"));
    }

    void operatesHeadings_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("heading");
        QTest::newRow("one place") << R"({"candidates":[{"name":"Lyon"}]})"
                                   << QStringLiteral("I see Lyon. Is that your only place?");
        QTest::newRow("one constituency")
            << R"({"category_hint":"REGION","candidates":[{"name":"Ward 4"}]})"
            << QStringLiteral("I see Ward 4. Is that your only constituency?");
        QTest::newRow("organisations are places")
            << R"({"category_hint":"ORGANIZATION","candidates":[{"name":"A"},{"name":"B"}]})"
            << QStringLiteral("I noticed you run 2 places. Should I track each one for you?");
        QTest::newRow("canonical without state")
            << R"({"discovery_mode":"CANONICAL_PICKER","category_hint":"REGION"})"
            << QStringLiteral("Which constituencies?");
        QTest::newRow("canonical with state")
            << R"({"discovery_mode":"CANONICAL_PICKER","state":"Texas"})"
            << QStringLiteral("Got it — Texas. Which places?");
    }

    void operatesHeadings()
    {
        QFETCH(QString, json);
        QFETCH(QString, heading);
        QCOMPARE(OperatesCandidatesCard::heading(OperatesCandidates::fromJson(
                     nlohmann::ordered_json::parse(json.toStdString()))),
                 heading);
    }

    // A failure on the second of three picks stops there with the message; the retry saves
    // only what was not saved yet. Canonical ids go alone, others by name with the category.
    void operatesCandidatesSaveInTurn()
    {
        QStringList saved;
        int calls = 0;
        OperatesCandidatesCard::Params params;
        params.candidates = OperatesCandidates::fromJson(nlohmann::ordered_json::parse(
            R"({"category_hint":"REGION","candidates":[{"name":"A","canonical_id":"ca"},)"
            R"({"name":"B","canonical_id":""},{"name":"C"}]})"));
        params.addOperates = [&saved, &calls](std::optional<QString> canonicalId,
                                              std::optional<QString> category,
                                              std::optional<QString> name) -> QCoro::Task<void> {
            ++calls;
            if (calls == 2) {
                throw std::runtime_error("boom");
            }
            saved.append(canonicalId
                             ? *canonicalId
                             : category.value_or(QString()) + u':' + name.value_or(QString()));
            co_return;
        };
        int done = 0;
        params.onDone = [&done] { ++done; };
        params.onDismiss = [] {};
        OperatesCandidatesCard card(std::move(params));
        card.show();
        card.commit();
        QTRY_VERIFY(card.error());
        QCOMPARE(*card.error(), QString::fromUtf8(OperatesCandidatesCard::kSaveFailed));
        QVERIFY(!card.isSaving());
        QCOMPARE(saved, QStringList{QStringLiteral("ca")});
        QVERIFY(named(&card, QStringLiteral("operates-track"))->isEnabled());
        QVERIFY(named(&card, QStringLiteral("operates-decide-later"))->isEnabled());
        card.commit();
        QTRY_COMPARE(done, 1);
        QCOMPARE(saved, (QStringList{QStringLiteral("ca"), QStringLiteral("REGION:B"),
                                     QStringLiteral("REGION:C")}));
        QCOMPARE(calls, 4);
    }

    void unpickingEverythingDisablesTrack()
    {
        OperatesCandidatesCard::Params params;
        params.candidates = OperatesCandidates::fromJson(
            nlohmann::ordered_json::parse(R"({"candidates":[{"name":"A"},{"name":"B"}]})"));
        OperatesCandidatesCard card(std::move(params));
        card.show();
        card.toggle(0);
        card.toggle(1);
        QVERIFY(!named(&card, QStringLiteral("operates-track"))->isEnabled());
        QVERIFY(named(&card, QStringLiteral("operates-decide-later"))->isEnabled());
        card.toggle(0);
        QCOMPARE(card.selected(), QList<int>{0});
    }
};

KELD_TEST(TestResearchStepWidgets);
#include "tst_research_step_widgets.moc"
