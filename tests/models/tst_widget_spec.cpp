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
        QTest::newRow("shape id kept with its blanks, capitalised size, fractional order")
            << R"({"shapeId":" pulse ","size":"Large","order":2.9,"subjectId":42})"
            << R"({"shapeId":" pulse ","subjectId":"42","synthesisFocus":"","actionPolicy":"",)"
               R"("size":"large","order":2})";
        QTest::newRow("size with a leading blank is none, negative order truncated toward zero")
            << R"({"size":" large","order":-2.9,"updatesWidgetId":null})"
            << R"({"shapeId":"generic.subject-pulse","subjectId":"","synthesisFocus":"",)"
               R"("actionPolicy":"","order":-2})";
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

    void writtenFormReadsBackUnchanged()
    {
        const auto spec =
            WidgetSpec::fromJson(Fixtures::json(u"models/chat_payloads/widget_proposal_v1.json"_s));
        const QString written = writtenOf(spec);
        QCOMPARE(writtenOf(WidgetSpec::fromJson(spec.toJson())), written);
        const WidgetSpec bare;
        QCOMPARE(writtenOf(WidgetSpec::fromJson(bare.toJson())), writtenOf(bare));
    }

    void copyWithReplacesGivenFields()
    {
        const auto spec =
            WidgetSpec::fromJson(Fixtures::json(u"models/chat_payloads/widget_proposal_v1.json"_s));
        QCOMPARE(writtenOf(spec.copyWith(u"pricing"_s, std::nullopt, WidgetSize::small)),
                 uR"({"shapeId":"competitor.pulse","subjectId":"17","synthesisFocus":"pricing",)"
                 uR"("actionPolicy":"","size":"small","order":2,"updatesWidgetId":"w-5"})"_s);
    }

    void dispositionFromWire_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("disposition");
        QTest::newRow("update") << std::optional<QString>(u"update"_s)
                                << u"WidgetProposalDisposition.update"_s;
        QTest::newRow("update in capitals")
            << std::optional<QString>(u"UPDATE"_s) << u"WidgetProposalDisposition.update"_s;
        QTest::newRow("create") << std::optional<QString>(u"create"_s)
                                << u"WidgetProposalDisposition.create"_s;
        QTest::newRow("blanks around update are another word")
            << std::optional<QString>(u" update "_s) << u"WidgetProposalDisposition.create"_s;
        QTest::newRow("empty") << std::optional<QString>(QString())
                               << u"WidgetProposalDisposition.create"_s;
        QTest::newRow("absent") << std::optional<QString>()
                                << u"WidgetProposalDisposition.create"_s;
    }

    void dispositionFromWire()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, disposition);
        QCOMPARE(enumText(widgetProposalDispositionFromWire(text)), disposition);
    }

    void sizeFromWire_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("size");
        QTest::newRow("small") << std::optional<QString>(u"small"_s) << u"WidgetSize.small"_s;
        QTest::newRow("mixed case medium")
            << std::optional<QString>(u"MeDiUm"_s) << u"WidgetSize.medium"_s;
        QTest::newRow("large in capitals")
            << std::optional<QString>(u"LARGE"_s) << u"WidgetSize.large"_s;
        QTest::newRow("unknown word") << std::optional<QString>(u"huge"_s) << u"none"_s;
        QTest::newRow("absent") << std::optional<QString>() << u"none"_s;
    }

    void sizeFromWire()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, size);
        const std::optional<WidgetSize> read = widgetSizeFromWire(text);
        QCOMPARE(read ? enumText(*read) : u"none"_s, size);
    }

    void rejectsNonTextIds()
    {
        const Json shape = parsed(uR"({"shapeId":4})"_s);
        QCOMPARE(errorKeyOf([&] { return WidgetSpec::fromJson(shape); }), u"shapeId"_s);
        const Json size = parsed(uR"({"size":3})"_s);
        QCOMPARE(errorKeyOf([&] { return WidgetSpec::fromJson(size); }), u"size"_s);
        const Json updates = parsed(uR"({"updatesWidgetId":[]})"_s);
        QCOMPARE(errorKeyOf([&] { return WidgetSpec::fromJson(updates); }), u"updatesWidgetId"_s);
    }
};

KELD_TEST(TestWidgetSpec);
#include "tst_widget_spec.moc"
