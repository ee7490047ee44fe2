#include "support/test_registry.h"

#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "state/widget_settings_patch.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Opt = std::optional<QString>;

Opt text(const char* value)
{
    return value ? Opt(QString::fromUtf8(value)) : std::nullopt;
}

DioException httpFailure(int status, const nlohmann::ordered_json& body, const QString& message)
{
    return DioException(DioExceptionType::badResponse, HttpRequest::get(QStringLiteral("/x")),
                        HttpResponse(status, {}, QByteArray::fromStdString(body.dump()), body),
                        message);
}

} // namespace

Q_DECLARE_METATYPE(WidgetSettingsValues)

class TestWidgetSettingsPatch final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void build_data()
    {
        QTest::addColumn<WidgetSettingsValues>("stored");
        QTest::addColumn<WidgetSettingsValues>("edited");
        QTest::addColumn<QString>("patch");
        const WidgetSettingsValues stored{text("peak hour"), text("ping me"), text("s-1")};
        QTest::newRow("nothing changed") << stored << stored << "{}";
        QTest::newRow("only blanks added around the focus")
            << stored << WidgetSettingsValues{text("  peak hour \n"), text("ping me"), text("s-1")}
            << "{}";
        QTest::newRow("retyped back to the stored value")
            << WidgetSettingsValues{text(" peak hour"), text("ping me"), text("s-1")} << stored
            << "{}";
        QTest::newRow("emptied policy clears it")
            << stored << WidgetSettingsValues{text("peak hour"), text("   "), text("s-1")}
            << R"({"actionPolicy":null})";
        QTest::newRow("cleared subject")
            << stored << WidgetSettingsValues{text("peak hour"), text("ping me"), std::nullopt}
            << R"({"subjectId":null})";
        QTest::newRow("all three, in order, trimmed")
            << stored << WidgetSettingsValues{text(" mortality "), text("call me"), std::nullopt}
            << R"({"synthesisFocus":"mortality","actionPolicy":"call me","subjectId":null})";
        QTest::newRow("absent stored focus counts as empty")
            << WidgetSettingsValues{} << WidgetSettingsValues{text(""), text(" "), std::nullopt}
            << "{}";
        QTest::newRow("new focus over an absent one")
            << WidgetSettingsValues{} << WidgetSettingsValues{text("eggs"), text(""), std::nullopt}
            << R"({"synthesisFocus":"eggs"})";
    }
    void build()
    {
        QFETCH(WidgetSettingsValues, stored);
        QFETCH(WidgetSettingsValues, edited);
        QFETCH(QString, patch);
        QCOMPARE(QString::fromStdString(WidgetSettingsPatch::build(stored, edited).dump()), patch);
    }

    void errorText_data()
    {
        QTest::addColumn<int>("kind"); // 0 HTTP failure, 1 another failure
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        const QString generic = QString::fromUtf8(WidgetSettingsPatch::kGenericError);
        QTest::newRow("message text wins") << 0 << R"({"message":"Focus too long","error":"x"})"
                                           << "Bad"
                                           << "Focus too long";
        QTest::newRow("error text next") << 0 << R"({"error":"Nope"})"
                                         << "Bad"
                                         << "Nope";
        QTest::newRow("message not a text") << 0 << R"({"message":5,"error":"Nope"})"
                                            << "Bad"
                                            << "Nope";
        QTest::newRow("body not an object") << 0 << R"(["message"])"
                                            << "Unexpected response (204)"
                                            << "Unexpected response (204)";
        QTest::newRow("own message") << 0 << "null"
                                     << "Server error"
                                     << "Server error";
        QTest::newRow("nothing to say") << 0 << "null"
                                        << "" << generic;
        QTest::newRow("not an HTTP failure") << 1 << "null"
                                             << "disk full" << generic;
    }
    void errorText()
    {
        QFETCH(int, kind);
        QFETCH(QString, body);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        if (kind == 1) {
            QCOMPARE(WidgetSettingsPatch::errorText(std::runtime_error(message.toStdString())),
                     expected);
            return;
        }
        const auto json = nlohmann::ordered_json::parse(body.toStdString());
        QCOMPARE(WidgetSettingsPatch::errorText(httpFailure(400, json, message)), expected);
    }
};

KELD_TEST(TestWidgetSettingsPatch);
#include "tst_widget_settings_patch.moc"
