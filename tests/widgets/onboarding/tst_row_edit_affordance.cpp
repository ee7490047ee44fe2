#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "state/onboarding/row_patch_requests.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/onboarding/row_edit_affordance.h"

#include <QTest>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

QByteArray rowEditQ(QByteArray text)
{
    return text.replace('\'', '"');
}

FakeService::Reply rowEditJson(const QByteArray& apostrophed, int status = 200)
{
    return FakeService::Reply::bytes(rowEditQ(apostrophed), status, "application/json");
}

struct RowEditStage {
    LoopbackServiceHost host;
    QList<RowPatchResult> patched;
    int conflicts = 0;
    RowPatchRequests patches{DioClient::instance()};
    std::unique_ptr<RowEditAffordance> editor;

    void open(const QString& surface, bool locked = false)
    {
        RowEditAffordance::Params params;
        params.child = new StyledTextLabel(QStringLiteral("Pricing page"), TextStyles::cardText);
        params.surface = surface;
        params.rowKey = QStringLiteral("r1");
        params.locked = locked;
        params.onPatched = [this](const RowPatchResult& result) { patched.append(result); };
        params.onConflict = [this] { ++conflicts; };
        params.patches = &patches;
        editor = std::make_unique<RowEditAffordance>(std::move(params));
        editor->resize(600, 300);
        editor->show();
    }

    void send(const QString& instruction)
    {
        editor->openPanel();
        editor->instructionField()->setText(instruction);
        editor->submit();
    }
};

} // namespace

class TestRowEditAffordance final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowLines_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("line");
        QTest::newRow("watch row daily")
            << QByteArray("{'label':'Pricing page','cadenceMinutes':1440}")
            << "Pricing page, checked daily";
        QTest::newRow("rule with importance")
            << QByteArray("{'condition':'A refund ask','matters':'high'}") << "A refund ask (high)";
        QTest::newRow("severity when no matters")
            << QByteArray("{'identifier':'acme.com','severity':'low','streams':['news','x']}")
            << "acme.com (low), news, x";
        QTest::newRow("label and value with actions")
            << QByteArray("{'label':'Reply in','value':2,'actions':['draft','ask']}")
            << "Reply in: 2: draft; ask";
        QTest::newRow("cadence alone every 3 days")
            << QByteArray("{'cadenceMinutes':4320}") << "every 3 days";
        QTest::newRow("90 minutes")
            << QByteArray("{'text':'t','cadenceMinutes':90}") << "t, checked every 90 minutes";
        QTest::newRow("weekly") << QByteArray("{'text':'t','cadenceMinutes':10080}")
                                << "t, checked weekly";
        QTest::newRow("two weeks")
            << QByteArray("{'text':'t','cadenceMinutes':20160}") << "t, checked every 2 weeks";
        QTest::newRow("every hour")
            << QByteArray("{'text':'t','cadenceMinutes':60}") << "t, checked every hour";
        QTest::newRow("not a number") << QByteArray("{'text':'t','cadenceMinutes':'60'}") << "t";
        QTest::newRow("empty") << QByteArray("{}") << "";
    }

    void rowLines()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, line);
        QCOMPARE(RowEditAffordance::rowLine(Json::parse(rowEditQ(row).toStdString())), line);
    }

    // A proposal on the watch rows: Undo drops it without telling the caller or the service.
    void watchRowUndoCallsNothing()
    {
        RowEditStage stage;
        stage.host.fake.on("POST", "/onboarding/patch-row",
                           rowEditJson("{'data':{'patched':{'label':'Pricing page',"
                                       "'cadenceMinutes':1440},'previous':{'label':'Pricing page',"
                                       "'cadenceMinutes':60},'summary':'Checked less often.'}}"));
        stage.open(QString::fromUtf8(RowEditAffordance::kSurfaceWatchRow));
        stage.send(QStringLiteral("once a day is enough"));
        QTRY_VERIFY(stage.editor->patchResult());
        QCOMPARE(stage.editor->diffLines(),
                 (QStringList{"Pricing page, checked every hour", "Pricing page, checked daily",
                              "Checked less often."}));
        QVERIFY(stage.editor->findChild<QWidget*>(QStringLiteral("row-edit-undo")));
        stage.editor->undo();
        QVERIFY(!stage.editor->isPanelOpen());
        QVERIFY(stage.patched.isEmpty());
        QCOMPARE(stage.host.fake.requests().size(), 1);
        // Keep hands the proposal over.
        stage.send(QStringLiteral("once a day is enough"));
        QTRY_VERIFY(stage.editor->patchResult());
        stage.editor->accept();
        QCOMPARE(stage.patched.size(), 1);
        QCOMPARE(stage.patched.first().patched.at("cadenceMinutes").get<int>(), 1440);
    }

    // On a persisted surface "Edit again" hands the stored change over before the field empties.
    void persistedEditAgainHandsOver()
    {
        RowEditStage stage;
        stage.host.fake.on("POST", "/onboarding/patch-row",
                           rowEditJson("{'data':{'patched':{'label':'Quiet for','value':45},"
                                       "'previous':{'label':'Quiet for','value':45}}}"));
        stage.open(QString::fromUtf8(RowEditAffordance::kSurfacePlanSheet));
        stage.send(QStringLiteral("45 days"));
        QTRY_VERIFY(stage.editor->patchResult());
        QCOMPARE(stage.editor->diffLines(), QStringList{"Quiet for: 45"});
        QVERIFY(!stage.editor->findChild<QWidget*>(QStringLiteral("row-edit-undo")));
        stage.editor->editAgain();
        QCOMPARE(stage.patched.size(), 1);
        QVERIFY(stage.editor->isPanelOpen());
        QVERIFY(stage.editor->instructionField()->text().isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("conflicts");
        QTest::newRow("409") << 409 << QByteArray("{'message':'x'}")
                             << "This has already been locked in." << 1;
        QTest::newRow("422 data message")
            << 422 << QByteArray("{'message':'outer','data':{'message':'Name a number.'}}")
            << "Name a number." << 0;
        QTest::newRow("422 data without message")
            << 422 << QByteArray("{'message':'outer','data':{}}")
            << "That change could not be applied. Try rephrasing." << 0;
        QTest::newRow("422 body message")
            << 422 << QByteArray("{'message':'outer'}") << "outer" << 0;
        QTest::newRow("422 not an object")
            << 422 << QByteArray("[1]") << "That change could not be applied. Try rephrasing." << 0;
        QTest::newRow("400 with message") << 400 << QByteArray("{'message':'bad'}")
                                          << "Something went wrong. Please try again." << 0;
        QTest::newRow("200 without data")
            << 200 << QByteArray("{'ok':true}") << "Something went wrong. Please try again." << 0;
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(int, conflicts);
        RowEditStage stage;
        stage.host.fake.on("POST", "/onboarding/patch-row", rowEditJson(body, status));
        stage.open(QString::fromUtf8(RowEditAffordance::kSurfaceDecisionRule));
        stage.send(QStringLiteral("only critical ones"));
        QTRY_VERIFY(stage.editor->patchError());
        QCOMPARE(*stage.editor->patchError(), shown);
        QCOMPARE(stage.conflicts, conflicts);
        // The instruction stays for rephrasing.
        QCOMPARE(stage.editor->instructionField()->text(), QStringLiteral("only critical ones"));
        QVERIFY(stage.patched.isEmpty());
    }

    void blankInstructionSendsNothing()
    {
        RowEditStage stage;
        stage.open(QString::fromUtf8(RowEditAffordance::kSurfacePlanSheet));
        stage.send(QStringLiteral("   "));
        // Nothing to wait on for a request that must not go out: one the editor sent would reach
        // the local service well within the window.
        QTest::qWait(100);
        QVERIFY(stage.host.fake.requests().isEmpty());
        QVERIFY(!stage.editor->isSubmitting());
    }

    // A locked row, and every row while a demonstration runs, offers no editor.
    void lockedRows()
    {
        RowEditStage stage;
        stage.open(QString::fromUtf8(RowEditAffordance::kSurfacePlanSheet), true);
        QVERIFY(!stage.editor->glyph());
        stage.editor->openPanel();
        QVERIFY(!stage.editor->isPanelOpen());
    }

    // While a demonstration runs the editor never writes to the real account.
    void demonstrationLocksTheEditor()
    {
        RowEditStage stage;
        OnboardingHttpOverride::set(&DioClient::instance());
        stage.open(QString::fromUtf8(RowEditAffordance::kSurfacePlanSheet));
        QVERIFY(stage.editor->isLocked());
        QVERIFY(!stage.editor->glyph());
        stage.editor->openPanel();
        QVERIFY(!stage.editor->isPanelOpen());
        stage.editor->submit();
        OnboardingHttpOverride::clear();
        // As above: a write the editor started would have arrived within the window.
        QTest::qWait(100);
        QVERIFY(stage.host.fake.requests().isEmpty());
    }
};

KELD_TEST(TestRowEditAffordance);
#include "tst_row_edit_affordance.moc"
