#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/input_stream_kind.h"
#include "models/input_stream_provider.h"
#include "models/input_stream_spec.h"
#include "models/input_stream_webhook_mode.h"
#include "support/fixtures.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

Q_DECLARE_METATYPE(InputStreamKind)

namespace {

using JsonTest::parsed;

// A fixture name ("input_streams/input_stream_spec_full.json") or inline JSON text.
Json inputStreamsInput(const QString& source)
{
    return source.endsWith(QLatin1String(".json"))
               ? Fixtures::json(QStringLiteral("models/") + source)
               : parsed(source);
}

QString dumpOf(const InputStreamSpec& spec)
{
    return QString::fromStdString(spec.toJson().dump());
}

// A null text stands for absent.
std::optional<QString> optional(const QString& text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// The written form of a spec whose fields hold their defaults, with the given keys in place of
// the optional ones between "kind" and "tags".
QString defaultSpecWith(const QString& between = {})
{
    return QStringLiteral(R"({"name":"","provider":"webhook_generic","source":"","kind":"POLL",)") +
           between + QStringLiteral(R"("tags":[]})");
}

constexpr char kPollSpec[] = R"({"name":"Board news","provider":"news","source":"keld.example",)"
                             R"("kind":"POLL","cadenceMinutes":60,"tags":["x"]})";

} // namespace

class TestInputStreams final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsSpec_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("written");
        QTest::newRow("every field, written in the documented order")
            << "input_streams/input_stream_spec_full.json"
            << R"({"name":"Water board on X","provider":"twitter","source":"@keldwater",)"
               R"("kind":"WEBHOOK","cadenceMinutes":30,"webhookMode":"REALTIME",)"
               R"("aggregationWindowMinutes":15,"subjectId":"sub_7",)"
               R"("tags":["utilities","priority"],"updatesStreamId":"ist_3"})";
        QTest::newRow("no keys: optional keys left out") << "{}" << defaultSpecWith();
        QTest::newRow("provider match is exact")
            << R"({"provider":"Twitter"})" << defaultSpecWith();
        QTest::newRow("provider with underscore round-trips")
            << R"({"provider":"meta_ads"})"
            << QString(defaultSpecWith())
                   .replace(QStringLiteral("webhook_generic"), QStringLiteral("meta_ads"));
        QTest::newRow("kind in lower case")
            << R"({"kind":"clock"})"
            << QString(defaultSpecWith()).replace(QStringLiteral("POLL"), QStringLiteral("CLOCK"));
        QTest::newRow("kind outside the list") << R"({"kind":"STREAM"})" << defaultSpecWith();
        QTest::newRow("null webhook mode stays absent")
            << R"({"webhookMode":null})" << defaultSpecWith();
        QTest::newRow("webhook mode in lower case")
            << R"({"webhookMode":"realtime"})"
            << defaultSpecWith(QStringLiteral(R"("webhookMode":"REALTIME",)"));
        QTest::newRow("any other webhook mode text is aggregated")
            << R"({"webhookMode":"sometimes"})"
            << defaultSpecWith(QStringLiteral(R"("webhookMode":"AGGREGATED",)"));
        QTest::newRow("empty webhook mode text is aggregated")
            << R"({"webhookMode":""})"
            << defaultSpecWith(QStringLiteral(R"("webhookMode":"AGGREGATED",)"));
        QTest::newRow("fractional cadence is truncated")
            << R"({"cadenceMinutes":90.9})"
            << defaultSpecWith(QStringLiteral(R"("cadenceMinutes":90,)"));
        QTest::newRow("name and source of other types become text")
            << R"({"name":5,"source":true})"
            << QStringLiteral(
                   R"({"name":"5","provider":"webhook_generic","source":"true","kind":"POLL",)"
                   R"("tags":[]})");
        QTest::newRow("tags of other types become text")
            << R"({"tags":[1,"a"]})"
            << QStringLiteral(
                   R"({"name":"","provider":"webhook_generic","source":"","kind":"POLL",)"
                   R"("tags":["1","a"]})");
    }

    void readsSpec()
    {
        QFETCH(QString, source);
        QFETCH(QString, written);
        const auto spec = InputStreamSpec::fromJson(inputStreamsInput(source));
        QCOMPARE(dumpOf(spec), written);
        QCOMPARE(dumpOf(InputStreamSpec::fromJson(spec.toJson())), written);
    }

    void specReadingFails_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("not an object") << R"("spec")" << K::Type << "";
        QTest::newRow("cadence as text")
            << R"({"cadenceMinutes":"60"})" << K::Type << "cadenceMinutes";
        QTest::newRow("aggregation window as flag")
            << R"({"aggregationWindowMinutes":true})" << K::Type << "aggregationWindowMinutes";
        QTest::newRow("cadence beyond 64 bits")
            << R"({"cadenceMinutes":1e30})" << K::Format << "cadenceMinutes";
        QTest::newRow("numeric provider") << R"({"provider":1})" << K::Type << "provider";
        QTest::newRow("kind as list") << R"({"kind":["POLL"]})" << K::Type << "kind";
        QTest::newRow("numeric webhook mode") << R"({"webhookMode":0})" << K::Type << "webhookMode";
        QTest::newRow("numeric subject id") << R"({"subjectId":7})" << K::Type << "subjectId";
        QTest::newRow("tags as text") << R"({"tags":"x"})" << K::Type << "tags";
        QTest::newRow("updated stream id as object")
            << R"({"updatesStreamId":{}})" << K::Type << "updatesStreamId";
    }

    void specReadingFails()
    {
        QFETCH(QString, source);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        try {
            (void)InputStreamSpec::fromJson(inputStreamsInput(source));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.key(), key);
        }
    }

    void copyWith_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("cadence"); // 0: not given
        QTest::addColumn<QString>("written");
        QTest::newRow("nothing given keeps everything")
            << QString() << QString() << 0 << QString::fromLatin1(kPollSpec);
        QTest::newRow("name and source")
            << "Board"
            << "board.example" << 0
            << R"({"name":"Board","provider":"news","source":"board.example",)"
               R"("kind":"POLL","cadenceMinutes":60,"tags":["x"]})";
        QTest::newRow("empty name replaces the old one")
            << "" << QString() << 0
            << R"({"name":"","provider":"news","source":"keld.example",)"
               R"("kind":"POLL","cadenceMinutes":60,"tags":["x"]})";
        QTest::newRow("cadence only")
            << QString() << QString() << 1440
            << R"({"name":"Board news","provider":"news","source":"keld.example",)"
               R"("kind":"POLL","cadenceMinutes":1440,"tags":["x"]})";
    }

    void copyWith()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        QFETCH(int, cadence);
        QFETCH(QString, written);
        const auto spec = InputStreamSpec::fromJson(parsed(QString::fromLatin1(kPollSpec)));
        const auto copy = spec.copyWith({
            .name = optional(name),
            .source = optional(source),
            .cadenceMinutes = cadence ? std::optional<qint64>(cadence) : std::nullopt,
        });
        QCOMPARE(dumpOf(copy), written);
        QCOMPARE(dumpOf(spec), QString::fromLatin1(kPollSpec));
    }

    void cadencePhrase_data()
    {
        QTest::addColumn<InputStreamKind>("kind");
        QTest::addColumn<bool>("hasCadence");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("phrase");
        using K = InputStreamKind;
        QTest::newRow("one day") << K::poll << true << 1440 << "Check every day";
        QTest::newRow("two days") << K::poll << true << 2880 << "Check every 2 days";
        QTest::newRow("one hour") << K::poll << true << 60 << "Check every hour";
        QTest::newRow("two hours") << K::poll << true << 120 << "Check every 2 hours";
        QTest::newRow("whole hours beyond a day")
            << K::poll << true << 1500 << "Check every 25 hours";
        QTest::newRow("minutes") << K::poll << true << 90 << "Check every 90 min";
        QTest::newRow("negative minutes use a non-negative modulo")
            << K::poll << true << -2880 << "Check every -2 days";
        QTest::newRow("no cadence") << K::poll << false << 0 << "Check on a cadence";
        QTest::newRow("webhook ignores its cadence")
            << K::webhook << true << 90 << "Push when ready";
        QTest::newRow("clock") << K::clock << false << 0 << "On schedule";
        QTest::newRow("push") << K::push << true << 60 << "Stay connected";
        QTest::newRow("manual") << K::manual << false << 0 << "When you upload";
    }

    void cadencePhrase()
    {
        QFETCH(InputStreamKind, kind);
        QFETCH(bool, hasCadence);
        QFETCH(int, minutes);
        QFETCH(QString, phrase);
        QCOMPARE(
            describeWithCadence(kind, hasCadence ? std::optional<qint64>(minutes) : std::nullopt),
            phrase);
    }

    void enumerationsFromWire_data()
    {
        QTest::addColumn<QString>("enumeration");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("disposition in upper case") << "disposition"
                                                   << "UPDATE"
                                                   << "InputStreamProposalDisposition.update";
        QTest::newRow("disposition outside the list") << "disposition"
                                                      << "extend"
                                                      << "InputStreamProposalDisposition.create";
        QTest::newRow("absent disposition")
            << "disposition" << QString() << "InputStreamProposalDisposition.create";
        QTest::newRow("absent mode") << "mode" << QString() << "InputStreamWebhookMode.aggregated";
        QTest::newRow("mode in mixed case") << "mode"
                                            << "RealTime"
                                            << "InputStreamWebhookMode.realtime";
        QTest::newRow("absent kind") << "kind" << QString() << "InputStreamKind.poll";
        QTest::newRow("kind in lower case") << "kind"
                                            << "manual"
                                            << "InputStreamKind.manual";
        QTest::newRow("camel-case provider name is not its wire text")
            << "provider"
            << "rtspCamera"
            << "InputStreamProvider.webhookGeneric";
        QTest::newRow("provider wire text") << "provider"
                                            << "rtsp_camera"
                                            << "InputStreamProvider.rtspCamera";
    }

    void enumerationsFromWire()
    {
        QFETCH(QString, enumeration);
        QFETCH(QString, text);
        QFETCH(QString, value);
        const std::optional<QString> wire = optional(text);
        QString read;
        if (enumeration == u"disposition") {
            read = enumText(inputStreamProposalDispositionFromWire(wire));
        } else if (enumeration == u"mode") {
            read = enumText(inputStreamWebhookModeFromWire(wire));
        } else if (enumeration == u"kind") {
            read = enumText(inputStreamKindFromWire(wire));
        } else {
            read = enumText(inputStreamProviderFromWire(wire));
        }
        QCOMPARE(read, value);
    }
};

KELD_TEST(TestInputStreams);
#include "tst_input_streams.moc"
