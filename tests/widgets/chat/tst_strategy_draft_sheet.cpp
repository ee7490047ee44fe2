#include "support/test_registry.h"

#include "models/strategy_draft_payload_v2.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "widgets/chat/strategy_draft_parts.h"
#include "widgets/chat/strategy_sheet/source_cadence_row.h"
#include "widgets/chat/strategy_sheet/strategy_draft_v2_sheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

Json baseDraft()
{
    return Json{{"proposedName", "Grow the bakery"},
                {"proposedNarrative", "Watch local food news and reply fast."}};
}

StrategyDraftPayloadV2 draftOf(const Json& json)
{
    auto read = StrategyDraftPayloadV2::fromJson(json);
    if (!read) {
        qFatal("fixture draft does not read");
    }
    return *read;
}

QStringList streamLabels(const QList<SourceCadenceRow*>& rows)
{
    QStringList labels;
    for (SourceCadenceRow* row : rows) {
        labels.append(
            row->findChild<StyledTextLabel*>(QStringLiteral("sourceCadenceLabel"))->text());
    }
    return labels;
}

QStringList sectionTitles(const QWidget* sheet)
{
    QStringList titles;
    for (const QWidget* label :
         sheet->findChildren<QWidget*>(QStringLiteral("strategyDraftSectionLabel"))) {
        titles.append(label->accessibleName());
    }
    return titles;
}

struct Handed {
    int finalized = 0;
    QString name;
    QString narrative;
    int refined = 0;
};

std::unique_ptr<StrategyDraftV2Sheet> sheetOf(const Json& json, Handed& handed, bool busy = false)
{
    auto sheet = std::make_unique<StrategyDraftV2Sheet>(
        draftOf(json), busy,
        [&handed](const QString& name, const QString& narrative) {
            ++handed.finalized;
            handed.name = name;
            handed.narrative = narrative;
        },
        [&handed] { ++handed.refined; });
    sheet->resize(560, 900);
    sheet->show();
    return sheet;
}

void replaceText(ElegantTextField* field, const QString& text)
{
    QWidget* editor = field->editor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    if (!text.isEmpty()) {
        QTest::keyClicks(editor, text);
    }
}

} // namespace

class TestStrategyDraftSheet final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sourcesAreSplitIntoWatchAndKeyDates()
    {
        Json json = baseDraft();
        json["streams"] = Json::array(
            {{{"id", "s1"}, {"label", "Local food news"}, {"provider", "news"}},
             {{"id", "s2"}, {"label", "Team calendar"}, {"provider", "google_calendar"}},
             {{"id", "s3"}, {"label", "Events"}, {"provider", "Calendar"}},
             {{"id", "s4"}, {"label", "Holidays"}, {"provider", "calendar_ics"}}});
        json["routines"] = Json::array({{{"id", "r1"}, {"name", "Morning brief"}}});
        Handed handed;
        auto sheet = sheetOf(json, handed);
        // The test is case-sensitive: "Calendar" is a watched source.
        QCOMPARE(streamLabels(sheet->watchRows()), (QStringList{"Local food news", "Events"}));
        QCOMPARE(streamLabels(sheet->calendarRows()), (QStringList{"Team calendar", "Holidays"}));
        QCOMPARE(sectionTitles(sheet.get()),
                 (QStringList{"What I'll watch for you", "What I'll do", "Key dates"}));
    }

    void aDraftWithoutPiecesShowsNameAndNoteOnly()
    {
        Handed handed;
        auto sheet = sheetOf(baseDraft(), handed);
        QVERIFY(sectionTitles(sheet.get()).isEmpty());
        QVERIFY(sheet->watchRows().isEmpty() && sheet->calendarRows().isEmpty());
        QVERIFY(!sheet->findChild<QWidget*>(QStringLiteral("strategySheetRoutinesBlock")));
        // Name field, one divider, the note, one divider, the buttons.
        QCOMPARE(sheet->findChildren<QWidget*>(QStringLiteral("strategyDraftHairline")).size(), 2);
        QCOMPARE(sheet->nameField()->hintText(),
                 QStringLiteral("e.g. \"Grow my Twitter presence\""));
        QCOMPARE(sheet->noteField()->hintText(),
                 QStringLiteral("A line or two on what this plan does for you"));
        QVERIFY(!sheet->isNoteOpen());
    }

    void routineLinesShowTheTrimmedCadence_data()
    {
        QTest::addColumn<QString>("cadence");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a cadence label") << " Daily at 8 "
                                         << "  \u00B7  Daily at 8";
        QTest::newRow("a blank cadence label: the name alone") << "   "
                                                               << "";
    }

    void routineLinesShowTheTrimmedCadence()
    {
        QFETCH(QString, cadence);
        QFETCH(QString, shown);
        Json json = baseDraft();
        json["routines"] = Json::array(
            {{{"id", "r1"}, {"name", "Morning brief"}, {"cadenceLabel", cadence.toStdString()}}});
        Handed handed;
        auto sheet = sheetOf(json, handed);
        auto* line = sheet->findChild<QWidget*>(QStringLiteral("strategySheetRoutine"));
        QVERIFY(line);
        QCOMPARE(
            line->findChild<StyledTextLabel*>(QStringLiteral("strategySheetRoutineName"))->text(),
            QStringLiteral("Morning brief"));
        auto* when =
            line->findChild<StyledTextLabel*>(QStringLiteral("strategySheetRoutineCadence"));
        QCOMPARE(when ? when->text() : QString(), shown);
    }

    void theAttachNotice_data()
    {
        QTest::addColumn<QByteArray>("attach");
        QTest::addColumn<QString>("text");
        const QString base = QStringLiteral(
            "Spring push. Confirming adds this goal to that plan instead of starting a new one.");
        QTest::newRow("no strategy to join: no notice") << QByteArray() << "";
        QTest::newRow("a running strategy")
            << QByteArray(R"({"id":"st-1","name":"Spring push"})") << base;
        QTest::newRow("a paused strategy")
            << QByteArray(R"({"id":"st-1","name":"Spring push","paused":true})")
            << base + QStringLiteral(" That plan is paused right now, so this goal will wait "
                                     "until you resume it.");
    }

    void theAttachNotice()
    {
        QFETCH(QByteArray, attach);
        QFETCH(QString, text);
        Json json = baseDraft();
        if (!attach.isEmpty()) {
            json["attachToStrategy"] = Json::parse(attach.toStdString());
        }
        Handed handed;
        auto sheet = sheetOf(json, handed);
        ElegantAdvisoryCard* notice = sheet->attachNotice();
        QCOMPARE(notice != nullptr, !text.isEmpty());
        if (notice) {
            QCOMPARE(notice->bodyLabel()->text(), text);
        }
    }

    void lockInHandsOverTheEditsOrTheProposal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("handedName");
        QTest::addColumn<QString>("handedNarrative");
        QTest::newRow("edits are trimmed") << "  Spring push  "
                                           << " Daily replies. "
                                           << "Spring push"
                                           << "Daily replies.";
        QTest::newRow("cleared fields fall back to the proposal")
            << ""
            << ""
            << "Grow the bakery"
            << "Watch local food news and reply fast.";
        QTest::newRow("blank fields fall back to the proposal")
            << "   "
            << "  "
            << "Grow the bakery"
            << "Watch local food news and reply fast.";
    }

    void lockInHandsOverTheEditsOrTheProposal()
    {
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(QString, handedName);
        QFETCH(QString, handedNarrative);
        Handed handed;
        auto sheet = sheetOf(baseDraft(), handed);
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
        replaceText(sheet->nameField(), name);
        QTest::mouseClick(sheet->noteToggle(), Qt::LeftButton);
        QVERIFY(sheet->isNoteOpen());
        replaceText(sheet->noteField(), note);
        QTest::mouseClick(sheet->lockInButton(), Qt::LeftButton);
        QCOMPARE(handed.finalized, 1);
        QCOMPARE(handed.name, handedName);
        QCOMPARE(handed.narrative, handedNarrative);
        QCOMPARE(handed.refined, 0);
    }

    // The buttons follow the busy flag as the card's do (see TestStrategyDraftGenerations); the
    // fields go with them, the source rows do not.
    void busyLocksFieldsAndButtonsButNotTheSources()
    {
        Json json = baseDraft();
        json["streams"] = Json::array({{{"id", "s1"}, {"label", "News"}, {"provider", "news"}}});
        Handed handed;
        auto sheet = sheetOf(json, handed);
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
        replaceText(sheet->nameField(), QStringLiteral("Edited"));
        sheet->setBusy(true);
        QVERIFY(!sheet->nameField()->editor()->isEnabled());
        QVERIFY(!sheet->noteField()->editor()->isEnabled());
        QVERIFY(sheet->watchRows().first()->trigger()->isTappable());
        // The edit outlives the busy spell.
        sheet->setBusy(false);
        QVERIFY(sheet->nameField()->editor()->isEnabled());
        QVERIFY(sheet->noteField()->editor()->isEnabled());
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Edited"));
        QCOMPARE(handed.finalized + handed.refined, 0);
    }
};

KELD_TEST(TestStrategyDraftSheet);
#include "tst_strategy_draft_sheet.moc"
