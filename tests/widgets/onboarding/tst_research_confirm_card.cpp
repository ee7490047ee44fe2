#include "support/voice_test_host.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/net/dio_client.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "services/streams/transcription_state.h"
#include "state/voice_dictation_controller.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/pampering_hook_strip.h"
#include "widgets/onboarding/substeps/research_confirm_card.h"

#include <QTest>
#include <QVBoxLayout>

#include <QPointer>

#include <memory>

namespace {

constexpr auto kResearchGenerate = "/onboarding/substep/research/bio/generate";
constexpr auto kResearchCommit = "/onboarding/substep/research/bio/commit";

QByteArray researchQ(QByteArray text)
{
    return text.replace('\'', '"');
}

FakeService::Reply researchJson(const QByteArray& apostrophed, int status = 200)
{
    return FakeService::Reply::bytes(researchQ(apostrophed), status, "application/json");
}

struct ResearchStage {
    LoopbackServiceHost host;
    int done = 0;
    // A window with an overlay host, where toasts show; it owns the card.
    QWidget window;
    QPointer<ResearchConfirmCard> card;

    void open()
    {
        ResearchConfirmCard::Params params;
        params.moduleId = QStringLiteral("research");
        params.substepId = QStringLiteral("bio");
        params.onDone = [this] { ++done; };
        const auto api = std::make_shared<const OnboardingWalkerApi>(DioClient::instance());
        params.generate = [api] {
            return api->generateSubstep(QStringLiteral("research"), QStringLiteral("bio"));
        };
        params.commit = [api](nlohmann::ordered_json outputs) {
            return api->commitSubstep(std::move(outputs), QStringLiteral("research"),
                                      QStringLiteral("bio"));
        };
        card = new ResearchConfirmCard(std::move(params));
        auto* overlay = new OverlayHost;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(overlay);
        overlay->setPage(card);
        window.resize(700, 800);
        window.show();
    }

    QuestionOptionPill* chip(const QString& id) const
    {
        return card->findChild<QuestionOptionPill*>(QStringLiteral("research-candidate-") + id);
    }
};

QStringList viaLines(QWidget* root)
{
    QStringList lines;
    for (auto* label :
         root->findChildren<StyledTextLabel*>(QStringLiteral("pampering-hook-source"))) {
        lines.append(label->text());
    }
    return lines;
}

} // namespace

class TestResearchConfirmCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }

    void confidentChipsStartKept()
    {
        ResearchStage stage;
        stage.host.fake.on("POST", kResearchGenerate,
                           researchJson("{'candidates':[{'id':'a','label':'A','confidence':0.59},"
                                        "{'id':'b','label':'B','confidence':0.6},"
                                        "{'id':'c','label':'C','confidence':0.9}]}"));
        stage.open();
        QTRY_COMPARE(stage.card->view(), ResearchConfirmCard::View::result);
        QCOMPARE(stage.card->keptIds(), (QSet<QString>{"b", "c"}));
        QVERIFY(!stage.chip("a")->isSelected());
        QVERIFY(stage.chip("b")->isSelected());
    }

    void picksGoInCandidateOrderWithTrimmedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("text kept trimmed")
            << "  I run a bakery  "
            << researchQ("{'editedOutputs':{'pickedCandidates':['A','C'],'freeText':'I run a "
                         "bakery'}}");
        QTest::newRow("blank text left out")
            << "   " << researchQ("{'editedOutputs':{'pickedCandidates':['A','C']}}");
    }

    void picksGoInCandidateOrderWithTrimmedText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, body);
        ResearchStage stage;
        stage.host.fake.on("POST", kResearchGenerate,
                           researchJson("{'candidates':[{'id':'A','label':'Alpha'},{'id':'B',"
                                        "'label':'Beta'},{'id':'C','label':'Gamma'}]}"));
        stage.host.fake.on("POST", kResearchCommit, researchJson("{}"));
        stage.open();
        QTRY_COMPARE(stage.card->view(), ResearchConfirmCard::View::result);
        QTest::mouseClick(stage.chip("C"), Qt::LeftButton);
        QTest::mouseClick(stage.chip("A"), Qt::LeftButton);
        stage.card->freeText()->setText(text);
        QTest::mouseClick(stage.card->continueButton(), Qt::LeftButton);
        QTRY_COMPARE(stage.done, 1);
        QCOMPARE(stage.host.fake.requestsTo("POST", kResearchCommit).first().body, body);
        QVERIFY(stage.card->isSaving());
    }

    void failedCommitRetriesTheGenerate()
    {
        ResearchStage stage;
        stage.host.fake.on(
            "POST", kResearchGenerate,
            researchJson("{'candidates':[{'id':'a','label':'A','confidence':0.8}]}"));
        stage.host.fake.on("POST", kResearchCommit, researchJson("{'error':'boom'}", 500));
        stage.open();
        QTRY_COMPARE(stage.card->view(), ResearchConfirmCard::View::result);
        QTest::mouseClick(stage.chip("a"), Qt::LeftButton);
        QVERIFY(stage.card->keptIds().isEmpty());
        stage.card->submit();
        QTRY_COMPARE(stage.card->view(), ResearchConfirmCard::View::error);
        QCOMPARE(stage.done, 0);
        bool found = false;
        for (auto* label : stage.card->findChildren<StyledTextLabel*>()) {
            found = found || label->text() == u"We couldn't load this step right now.";
        }
        QVERIFY(found);
        QTest::mouseClick(stage.card->findChild<PrimaryButton*>(QStringLiteral("research-retry")),
                          Qt::LeftButton);
        QTRY_COMPARE(stage.card->view(), ResearchConfirmCard::View::result);
        QCOMPARE(stage.card->keptIds(), QSet<QString>{"a"});
        QCOMPARE(stage.host.fake.count("POST", kResearchGenerate), 2);
    }

    void dictationErrorToastedOnce()
    {
        ResearchStage stage;
        stage.host.fake.on("POST", kResearchGenerate, researchJson("{'candidates':[]}"));
        stage.open();
        QTRY_COMPARE(stage.card->view(), ResearchConfirmCard::View::result);
        VoiceTestHost voice(&stage.host.fake);
        QVERIFY(voice.failDictation(QStringLiteral("No mic")));
        QTRY_COMPARE(shownToastTitles(), QStringList{"No mic"});
        // Another dictation failing the same way is a new failure.
        QVERIFY(voice.failDictation(QStringLiteral("No mic")));
        QTRY_COMPARE(shownToastTitles(), (QStringList{"No mic", "No mic"}));
    }

    void confidentHooksShowAboveTheCard()
    {
        ResearchStage stage;
        stage.host.fake.on(
            "POST", kResearchGenerate,
            researchJson("{'candidates':[],'pamperingHooks':[{'text':'low','confidence':0.59},"
                         "{'text':'edge','confidence':0.6,'source':'LinkedIn'},'text',"
                         "{'text':'pct','confidence':60,'source':'  '},"
                         "{'text':'high','confidence':85,'source':'Press'}]}"));
        stage.open();
        QTRY_COMPARE(stage.card->view(), ResearchConfirmCard::View::result);
        PamperingHookStrip* strip = stage.card->hookStrip();
        QVERIFY(!strip->isHidden());
        QStringList texts;
        for (const PamperingHook& hook : strip->shownHooks()) {
            texts.append(hook.text);
        }
        QCOMPARE(texts, (QStringList{"edge", "pct", "high"}));
        QCOMPARE(viaLines(strip), (QStringList{"via LinkedIn", "via Press"}));
    }

    void noConfidentHookTakesNoSpace()
    {
        ResearchStage stage;
        stage.host.fake.on("POST", kResearchGenerate,
                           researchJson("{'pamperingHooks':[{'text':'low','confidence':0.2}]}"));
        stage.open();
        QTRY_COMPARE(stage.card->view(), ResearchConfirmCard::View::result);
        QVERIFY(stage.card->hookStrip()->isHidden());
        QVERIFY(stage.card->hookStrip()->shownHooks().isEmpty());
    }

    void summaryAndNoSignalNotice()
    {
        ResearchStage stage;
        stage.host.fake.on("POST", kResearchGenerate,
                           researchJson("{'summary':'NO SIGNAL found online'}"));
        stage.open();
        QTRY_COMPARE(stage.card->view(), ResearchConfirmCard::View::result);
        QVERIFY(stage.card->findChild<QWidget*>(QStringLiteral("research-basics-notice")));
        QVERIFY(stage.card->findChildren<QuestionOptionPill*>().isEmpty());
    }
};

KELD_TEST(TestResearchConfirmCard);
#include "tst_research_confirm_card.moc"
