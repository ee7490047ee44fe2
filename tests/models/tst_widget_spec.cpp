#include "support/test_registry.h"

#include "chat_payload_test_support.h"
#include "models/widget_spec.h"
#include "support/fixtures.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace PayloadTest;
using namespace Qt::Literals::StringLiterals;

class TestWidgetSpec final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAndWrites_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("the example")
            << QString::fromUtf8(Fixtures::bytes(u"models/chat_payloads/widget_proposal_v1.json"_s))
            << R"({"shapeId":"competitor.pulse","subjectId":"17","synthesisFocus":"launches",)"
               R"("actionPolicy":"","size":"large","order":2,"updatesWidgetId":"w-5"})";
        QTest::newRow("empty object gives the default shape")
            << "{}"
            << R"({"shapeId":"generic.subject-pulse","subjectId":"","synthesisFocus":"",)"
               R"("actionPolicy":""})";
        QTest::newRow("blank shape id gives the default shape")
            << R"({"shapeId":"  ","size":"huge","order":"3"})"
            << R"({"shapeId":"generic.subject-pulse","subjectId":"","synthesisFocus":"",)"
               R"("actionPolicy":""})";
        QTest::newRow("values of any type as text")
            << R"({"subjectId":{"id":1},"synthesisFocus":true,"actionPolicy":2.5,"size":"Small"})"
            << R"({"shapeId":"generic.subject-pulse","subjectId":)"
               "\"{\\\"id\\\":1}\","
               R"("synthesisFocus":"true","actionPolicy":"2.5","size":"small"})";
        QTest::newRow("order beyond range is none")
            << R"({"order":1e300})"
            << R"({"shapeId":"generic.subject-pulse","subjectId":"","synthesisFocus":"",)"
               R"("actionPolicy":""})";
    }

    void readsAndWrites()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        QCOMPARE(writtenOf(WidgetSpec::fromJson(parsed(input))), written);
    }

    void copyWithReplacesGivenFields()
    {
        const auto spec =
            WidgetSpec::fromJson(Fixtures::json(u"models/chat_payloads/widget_proposal_v1.json"_s));
        QCOMPARE(writtenOf(spec.copyWith(u"pricing"_s, std::nullopt, WidgetSize::small)),
                 uR"({"shapeId":"competitor.pulse","subjectId":"17","synthesisFocus":"pricing",)"
                 uR"("actionPolicy":"","size":"small","order":2,"updatesWidgetId":"w-5"})"_s);
    }

    void rejectsNonTextIds()
    {
        const Json shape = parsed(uR"({"shapeId":4})"_s);
        QCOMPARE(errorKeyOf([&] { return WidgetSpec::fromJson(shape); }), u"shapeId"_s);
        const Json updates = parsed(uR"({"updatesWidgetId":[]})"_s);
        QCOMPARE(errorKeyOf([&] { return WidgetSpec::fromJson(updates); }), u"updatesWidgetId"_s);
    }
};

KELD_TEST(TestWidgetSpec);
#include "tst_widget_spec.moc"
