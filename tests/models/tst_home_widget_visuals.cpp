#include "support/test_registry.h"

#include "models/home_widget.h"
#include "models/home_widget_visuals.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

HomeWidget visualsCard(const QByteArray& metadata)
{
    HomeWidget::Fields fields;
    fields.id = QStringLiteral("card");
    fields.metadata = std::make_shared<const Json>(Json::parse(metadata.toStdString()));
    return HomeWidget(std::move(fields));
}

QString visualsDump(const Json& json)
{
    return QString::fromStdString(json.dump());
}

// The failing key of a reading, or "ok".
template <class Read> QString visualsFailureOf(Read read)
{
    try {
        (void)read();
    } catch (const JsonReadError& error) {
        return error.key();
    }
    return QStringLiteral("ok");
}

} // namespace

class TestHomeWidgetVisuals final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void visualReadAndWritten_data()
    {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<QString>("written");
        QTest::newRow("empty map: a neutral sparkline")
            << QByteArray(R"({"previewVisual":{}})") << R"({"kind":"sparkline","tone":"neutral"})";
        QTest::newRow("list instead of a map: absent")
            << QByteArray(R"({"previewVisual":[1]})") << "absent";
        QTest::newRow("kind in another case: sparkline")
            << QByteArray(R"({"previewVisual":{"kind":"statgrid"}})")
            << R"({"kind":"sparkline","tone":"neutral"})";
        QTest::newRow("integers become reals")
            << QByteArray(
                   R"({"previewVisual":{"kind":"bars","series":[1,2.5],"labels":["a","b"]}})")
            << R"({"kind":"bars","series":[1.0,2.5],"labels":["a","b"],"tone":"neutral"})";
        QTest::newRow("value labels of any type as text")
            << QByteArray(R"({"previewVisual":{"valueLabels":[3,"x",null]}})")
            << R"({"kind":"sparkline","valueLabels":["3","x","null"],"tone":"neutral"})";
        QTest::newRow("tested lists of another type read as absent")
            << QByteArray(
                   R"({"previewVisual":{"series":"1","labels":5,"stats":{},"multiSeries":2}})")
            << R"({"kind":"sparkline","tone":"neutral"})";
        QTest::newRow("line elements that are not maps are skipped")
            << QByteArray(
                   R"({"previewVisual":{"kind":"multiLine","multiSeries":["x",{"label":"A","points":[1]}],"xAxisLabels":[]}})")
            << R"({"kind":"multiLine","multiSeries":[{"label":"A","points":[1.0]}],"xAxisLabels":[],"tone":"neutral"})";
        QTest::newRow("stream with overlay")
            << QByteArray(
                   R"({"previewVisual":{"kind":"stream","tone":"warning","embedUrl":"stream.example/e","posterUrl":"img.example/p","caption":"Live","overlayMetrics":[{"label":"Guests","value":12.0,"tone":"success"},3]}})")
            << R"({"kind":"stream","tone":"warning","embedUrl":"stream.example/e","posterUrl":"img.example/p","caption":"Live","overlayMetrics":[{"label":"Guests","value":"12.0","tone":"success"}]})";
        QTest::newRow("stat grid")
            << QByteArray(
                   R"({"previewVisual":{"kind":"statGrid","stats":[{"value":12},{"label":"On","value":true,"delta":"+2"}]}})")
            << R"({"kind":"statGrid","tone":"neutral","stats":[{"label":"","value":"12","tone":"neutral"},{"label":"On","value":"true","delta":"+2","tone":"neutral"}]})";
    }
    void visualReadAndWritten()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(QString, written);
        const auto visual = HomeWidgetPreview::previewVisual(visualsCard(metadata));
        QCOMPARE(visual ? visualsDump(visual->toJson()) : QStringLiteral("absent"), written);
    }

    void emptyVisualKeepsLabelListsAbsent()
    {
        const auto visual =
            HomeWidgetPreview::previewVisual(visualsCard(R"({"previewVisual":{}})"));
        QVERIFY(visual);
        QCOMPARE(visual->kind, WidgetVisualKind::sparkline);
        QVERIFY(visual->series.isEmpty() && visual->multiSeries.isEmpty() &&
                visual->stats.isEmpty());
        QVERIFY(!visual->xAxisLabels && !visual->labels && !visual->valueLabels);
        QCOMPARE(visual->tone, PreviewTone::neutral);
        QCOMPARE(WidgetVisualNames::textForm(WidgetVisualKind::statGrid),
                 QStringLiteral("WidgetVisualKind.statGrid"));
    }

    void malformedVisualFails_data()
    {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<QString>("key");
        QTest::newRow("series with a text")
            << QByteArray(R"({"previewVisual":{"series":[1,"2"]}})") << "previewVisual.series[1]";
        QTest::newRow("labels with a number")
            << QByteArray(R"({"previewVisual":{"labels":["a",1]}})") << "previewVisual.labels[1]";
        QTest::newRow("line without points")
            << QByteArray(R"({"previewVisual":{"multiSeries":[{"label":"A"}]}})")
            << "previewVisual.multiSeries[0].points";
        QTest::newRow("kind not text")
            << QByteArray(R"({"previewVisual":{"kind":3}})") << "previewVisual.kind";
        QTest::newRow("stat label not text")
            << QByteArray(R"({"previewVisual":{"stats":[{"label":7}]}})")
            << "previewVisual.stats[0].label";
    }
    void malformedVisualFails()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(QString, key);
        const HomeWidget card = visualsCard(metadata);
        QCOMPARE(visualsFailureOf([&] { return HomeWidgetPreview::previewVisual(card); }), key);
    }

    void analysis()
    {
        const auto read = HomeWidgetPreview::analysis(visualsCard(
            R"({"analysis":{"headline":"Up","bullets":["one",2,"two"],"source":"model","generatedAt":"t"}})"));
        QVERIFY(read);
        QCOMPARE(read->headline, std::optional<QString>(QStringLiteral("Up")));
        QCOMPARE(read->bullets, (QStringList{"one", "two"}));
        QVERIFY(HomeWidgetPreview::analysis(visualsCard(R"({"analysis":{"bullets":"x"}})"))
                    ->bullets.isEmpty());
        QVERIFY(!HomeWidgetPreview::analysis(visualsCard(R"({"analysis":"x"})")));
        const HomeWidget bad = visualsCard(R"({"analysis":{"source":3}})");
        QCOMPARE(visualsFailureOf([&] { return HomeWidgetPreview::analysis(bad); }),
                 QStringLiteral("analysis.source"));
    }

    void suggestedActions()
    {
        const auto actions = HomeWidgetPreview::suggestedActions(visualsCard(
            R"({"suggestedActions":[{},"skip",{"title":"Call","description":"Now","tone":"critical","actionLabel":"Go","route":"/x"}]})"));
        QCOMPARE(actions.size(), 2);
        QCOMPARE(
            visualsDump(actions.at(0).toJson()),
            QStringLiteral(R"({"title":"","tone":"neutral","actionLabel":"Open","route":""})"));
        QCOMPARE(
            visualsDump(actions.at(1).toJson()),
            QStringLiteral(
                R"({"title":"Call","description":"Now","tone":"critical","actionLabel":"Go","route":"/x"})"));
        QVERIFY(HomeWidgetPreview::suggestedActions(visualsCard(R"({"suggestedActions":{}})"))
                    .isEmpty());
        const HomeWidget bad = visualsCard(R"({"suggestedActions":[{},{"route":1}]})");
        QCOMPARE(visualsFailureOf([&] { return HomeWidgetPreview::suggestedActions(bad); }),
                 QStringLiteral("suggestedActions[1].route"));
    }

    void playbar()
    {
        const auto empty = HomeWidgetPreview::playbar(visualsCard(R"({"playbar":{}})"));
        QVERIFY(empty);
        QVERIFY(empty->digestId.isEmpty());
        QCOMPARE(empty->title, QStringLiteral("Audio summary"));
        QVERIFY(!empty->audioReady);
        const auto ready = HomeWidgetPreview::playbar(visualsCard(
            R"({"playbar":{"digestId":"d1","title":"Brief","audioReady":true,"durationMs":1200}})"));
        QCOMPARE(ready->digestId, QStringLiteral("d1"));
        QVERIFY(ready->audioReady);
        for (const QByteArray bad : {QByteArray(R"({"playbar":{"audioReady":"yes"}})"),
                                     QByteArray(R"({"playbar":{"durationMs":"1"}})")}) {
            const HomeWidget card = visualsCard(bad);
            QVERIFY_THROWS_EXCEPTION(JsonReadError, (void)HomeWidgetPreview::playbar(card));
        }
        QVERIFY(!HomeWidgetPreview::playbar(visualsCard(R"({"playbar":[]})")));
    }
};

KELD_TEST(TestHomeWidgetVisuals);
#include "tst_home_widget_visuals.moc"
