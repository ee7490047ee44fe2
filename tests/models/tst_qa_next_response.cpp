#include "support/test_registry.h"

#include "models/qa_next_response.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace QANextResponseTest {

using Json = nlohmann::ordered_json;

Json quoted(QByteArray apostrophed)
{
    return Json::parse(apostrophed.replace('\'', '"').toStdString());
}

QStringList rowsOf(const QANextResponse& turn)
{
    QStringList rows;
    for (const QANextResponse::ExtractedRow& row : turn.extractedRows()) {
        rows.append(row.label + QStringLiteral(" = ") + row.value);
    }
    return rows;
}

} // namespace QANextResponseTest

class TestQANextResponse final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAQuestionTurn()
    {
        using namespace QANextResponseTest;
        const QANextResponse turn = QANextResponse::fromJson(
            quoted("{'question':'Which?','answerType':'multi-select','options':['a',2,true,null],"
                   "'rationale':'why','requiredConnection':'x','summary':5}"));
        QVERIFY(!turn.done());
        QCOMPARE(turn.question(), std::optional<QString>(QStringLiteral("Which?")));
        QCOMPARE(turn.answerType(), std::optional<QAAnswerType>(QAAnswerType::multiSelect));
        // Items of any kind are kept as their text form.
        QCOMPARE(turn.options(),
                 std::optional<QStringList>({QStringLiteral("a"), QStringLiteral("2"),
                                             QStringLiteral("true"), QStringLiteral("null")}));
        QVERIFY(turn.allowFreeText());
        QCOMPARE(turn.requiredConnection(), std::optional<QString>(QStringLiteral("x")));
        // A question turn does not read the done keys, whatever they hold.
        QCOMPARE(turn.summary(), std::nullopt);
        QVERIFY(turn.showsChips());
    }

    void doneTurnKeepsOnlyItsKeys()
    {
        using namespace QANextResponseTest;
        const QANextResponse turn = QANextResponse::fromJson(quoted(
            "{'done':true,'summary':'Thanks','question':7,'allowFreeText':false,"
            "'extractedData':{'zeta':'last?','currentRole':'Founder','yearsInBusiness':12}}"));
        QVERIFY(turn.done());
        QCOMPARE(turn.summary(), std::optional<QString>(QStringLiteral("Thanks")));
        QCOMPARE(turn.question(), std::nullopt);
        QVERIFY(turn.allowFreeText());
        QCOMPARE(turn.options(), std::nullopt);
        // The service's order, not sorted.
        QCOMPARE(rowsOf(turn), (QStringList{QStringLiteral("Zeta = last?"),
                                            QStringLiteral("Current role = Founder"),
                                            QStringLiteral("Years in business = 12")}));
    }

    void wrongKindsFailTheReading_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("done as text") << QByteArray("{'done':'true'}");
        QTest::newRow("summary of a done turn") << QByteArray("{'done':true,'summary':3}");
        QTest::newRow("extractedData as a list") << QByteArray("{'done':true,'extractedData':[]}");
        QTest::newRow("options as text") << QByteArray("{'options':'a,b'}");
        QTest::newRow("question as number") << QByteArray("{'question':1}");
        QTest::newRow("answerType as list") << QByteArray("{'answerType':['text']}");
        QTest::newRow("allowFreeText as text") << QByteArray("{'allowFreeText':'no'}");
        QTest::newRow("rationale as object") << QByteArray("{'rationale':{}}");
        QTest::newRow("requiredConnection as flag") << QByteArray("{'requiredConnection':true}");
        QTest::newRow("not an object") << QByteArray("['done']");
    }

    void wrongKindsFailTheReading()
    {
        using namespace QANextResponseTest;
        QFETCH(QByteArray, payload);
        QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)QANextResponse::fromJson(quoted(payload)));
    }

    void answerTypeFromWire_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("effective");
        QTest::addColumn<bool>("chips");
        QTest::newRow("single") << QByteArray("{'answerType':'single-select','options':['a']}")
                                << "QAAnswerType.singleSelect" << true;
        QTest::newRow("select without options")
            << QByteArray("{'answerType':'single-select','options':[]}")
            << "QAAnswerType.singleSelect" << false;
        QTest::newRow("oauth") << QByteArray("{'answerType':'oauth'}") << "QAAnswerType.oauth"
                               << false;
        QTest::newRow("file upload")
            << QByteArray("{'answerType':'file-upload'}") << "QAAnswerType.fileUpload" << false;
        QTest::newRow("unknown reads as text")
            << QByteArray("{'answerType':'slider','options':['a']}") << "QAAnswerType.text"
            << false;
        QTest::newRow("absent reads as text") << QByteArray("{}") << "QAAnswerType.text" << false;
        QTest::newRow("null done is a question")
            << QByteArray("{'done':null,'answerType':'multi-select','options':['a']}")
            << "QAAnswerType.multiSelect" << true;
    }

    void answerTypeFromWire()
    {
        using namespace QANextResponseTest;
        QFETCH(QByteArray, payload);
        QFETCH(QString, effective);
        QFETCH(bool, chips);
        const QANextResponse turn = QANextResponse::fromJson(quoted(payload));
        QCOMPARE(qaAnswerTypeText(turn.effectiveAnswerType()), effective);
        QCOMPARE(turn.showsChips(), chips);
    }

    void extractedValuesShownOrSkipped()
    {
        using namespace QANextResponseTest;
        const QANextResponse turn = QANextResponse::fromJson(
            quoted("{'done':true,'extractedData':{'name':'Ada','age':36,'ratio':2.5,'active':false,"
                   "'areas':['tax',3],'none':[],'nested':{'a':1},'missing':null,"
                   "'mixed':['a',{'b':1}],'flags':[true]}}"));
        QCOMPARE(rowsOf(turn),
                 (QStringList{QStringLiteral("Name = Ada"), QStringLiteral("Age = 36"),
                              QStringLiteral("Ratio = 2.5"), QStringLiteral("Active = false"),
                              QStringLiteral("Areas = tax, 3"), QStringLiteral("None = ")}));
    }

    void humanizesKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("camel case") << "currentRole"
                                    << "Current role";
        QTest::newRow("three words") << "yearsInBusiness"
                                     << "Years in business";
        QTest::newRow("leading capital trimmed") << "URL"
                                                 << "U r l";
        QTest::newRow("snake case untouched") << "team_size"
                                              << "Team_size";
        QTest::newRow("non-latin first letter") << "ñandúCount"
                                                << "Ñandú count";
    }

    void humanizesKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QCOMPARE(QANextResponse::humanizeKey(key), label);
    }
};

KELD_TEST(TestQANextResponse);
#include "tst_qa_next_response.moc"
