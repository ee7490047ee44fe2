#include "support/test_registry.h"

#include "models/home_chart_math.h"

#include <QTest>

namespace {
namespace ChartMathTest {

HomeWidgetMultiSeries series(const QString& label, QList<double> points)
{
    return {label, std::move(points)};
}

QStringList labels(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i) {
        out.append(QStringLiteral("L%1").arg(i));
    }
    return out;
}

} // namespace ChartMathTest
} // namespace

class TestHomeChartMath final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trendIndexesEachSeries_data()
    {
        QTest::addColumn<QList<double>>("points");
        QTest::addColumn<QList<double>>("indexed"); // empty: the series is dropped
        QTest::newRow("zero reads the base level")
            << QList<double>{0, 50, 100} << QList<double>{100, 100, 200};
        QTest::newRow("negative before the base stays negative")
            << QList<double>{-10, 20, 40} << QList<double>{-50, 100, 200};
        QTest::newRow("all zero or negative: dropped")
            << QList<double>{0, -3, 0} << QList<double>{};
    }
    void trendIndexesEachSeries()
    {
        QFETCH(QList<double>, points);
        QFETCH(QList<double>, indexed);
        const auto out =
            TrendChartMath::normalize({ChartMathTest::series(QStringLiteral("x"), points)});
        if (indexed.isEmpty()) {
            QVERIFY(out.isEmpty());
            QVERIFY(!TrendChartMath::scaleFor(out, 5));
            return;
        }
        QCOMPARE(out.size(), 1);
        QCOMPARE(out.first().normalized, indexed);
        QCOMPARE(out.first().raw, points);
    }

    void trendScale()
    {
        using namespace ChartMathTest;
        // A flat series at 100: pad 0.5, range 99.5..100.5, interval 1.
        const auto flat = TrendChartMath::normalize({series(QStringLiteral("a"), {5, 5, 5})});
        const auto scale = TrendChartMath::scaleFor(flat, 4);
        QVERIFY(scale);
        QCOMPARE(scale->pad, 0.5);
        QCOMPARE(scale->minY, 99.5);
        QCOMPARE(scale->maxY, 100.5);
        QCOMPARE(scale->yInterval, 1.0);
        QCOMPARE(scale->xInterval, 1.0);
        QCOMPARE(scale->maxX, 3.0);
        // Ten labels give an x interval of 2; one label gives nothing to draw.
        QCOMPARE(TrendChartMath::scaleFor(flat, 10)->xInterval, 2.0);
        QVERIFY(!TrendChartMath::scaleFor(flat, 1));
        // More points than labels do not widen the range; past the labels there is no label.
        const auto wide =
            TrendChartMath::normalize({series(QStringLiteral("a"), {1, 2, 3, 4, 5, 6})});
        QCOMPARE(TrendChartMath::scaleFor(wide, 4)->maxX, 3.0);
        QCOMPARE(TrendChartMath::bottomAxisLabel(4, labels(4)), QString());
        QCOMPARE(TrendChartMath::bottomAxisLabel(2.7, labels(4)), QStringLiteral("L2"));
        QCOMPARE(TrendChartMath::bottomAxisLabel(-0.5, labels(4)), QStringLiteral("L0"));
        QCOMPARE(TrendChartMath::bottomAxisLabel(-1, labels(4)), QString());
        // Spread 0..300: pad 75, interval 100.
        const auto spread = TrendChartMath::normalize({series(QStringLiteral("a"), {10, 40})});
        const auto s2 = TrendChartMath::scaleFor(spread, 2);
        QCOMPARE(s2->pad, 75.0);
        QCOMPARE(s2->yInterval, 100.0);
        QCOMPARE(TrendChartMath::axisTicks(s2->minY, s2->maxY, s2->yInterval),
                 (QList<double>{25, 100, 200, 300, 400, 475}));
    }

    void trendLabelsAndTooltip()
    {
        using namespace ChartMathTest;
        const auto out =
            TrendChartMath::normalize({series(QStringLiteral("twitter"), {10, 20, 30, 1234}),
                                       series(QStringLiteral("newsletter"), {5, 6, 7, 87.2})});
        QCOMPARE(out.at(0).label, QStringLiteral("X"));
        QCOMPARE(out.at(1).label, QStringLiteral("newsletter"));
        QCOMPARE(out.at(1).colourKey, QStringLiteral("newsletter"));
        QCOMPARE(TrendChartMath::platformLabel(QStringLiteral("LinkedIn")),
                 QStringLiteral("LinkedIn"));
        const auto items = TrendChartMath::tooltip({{0, 3}, {1, 3}}, out, labels(4));
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0), (TrendChartMath::TooltipItem{QStringLiteral("L3\nX: 1.2K"), true}));
        QCOMPARE(items.at(1),
                 (TrendChartMath::TooltipItem{QStringLiteral("newsletter: 87"), false}));
        QVERIFY(TrendChartMath::tooltip({}, out, labels(4)).isEmpty());
        // A point index past the raw points reads 0.
        QCOMPARE(TrendChartMath::tooltip({{0, 9}}, out, labels(4)).at(0).text,
                 QStringLiteral("\nX: 0"));
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.5 million") << 2500000.0 << "2.5M";
        QTest::newRow("one million") << 1000000.0 << "1.0M";
        QTest::newRow("one thousand") << 1000.0 << "1.0K";
        QTest::newRow("12,340") << 12340.0 << "12.3K";
        QTest::newRow("999.4") << 999.4 << "999";
        QTest::newRow("999.5 rounds, not K") << 999.5 << "1000";
        QTest::newRow("negative never abbreviated") << -2500.0 << "-2500";
    }
    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(TrendChartMath::formatNumber(value), text);
    }

    void barStacksAndLabels()
    {
        using namespace ChartMathTest;
        // Single series shorter than the labels: missing bars are 0, fraction 0, label "0".
        const auto single = BarChartMath::stacks(3, {4, 8}, {});
        QCOMPARE(single, (QList<QList<double>>{{4}, {8}, {0}}));
        const double largest = BarChartMath::largestMagnitude(single);
        QCOMPARE(largest, 8.0);
        QCOMPARE(BarChartMath::fraction(BarChartMath::total(single.at(2)), largest), 0.0);
        QCOMPARE(BarChartMath::valueLabel(2, single.at(2), std::nullopt), QStringLiteral("0"));
        QCOMPARE(BarChartMath::valueLabel(0, single.at(0), QStringList{QStringLiteral("4 leads")}),
                 QStringLiteral("4 leads"));
        QCOMPARE(BarChartMath::valueLabel(1, single.at(1), QStringList{QStringLiteral("x")}),
                 QStringLiteral("8"));
        // Named series win over the single row.
        const auto named = BarChartMath::stacks(
            2, {99, 99}, {series(QStringLiteral("A"), {1}), series(QStringLiteral("B"), {2, 3})});
        QCOMPARE(named, (QList<QList<double>>{{1, 2}, {0, 3}}));
        // All totals 0: every fraction 0.
        QCOMPARE(BarChartMath::largestMagnitude({{0}, {0}}), 0.0);
        QCOMPARE(BarChartMath::fraction(0, 0), 0.0);
        // A stack [3, -3] totals 0 and has no height, but its tooltip lists both.
        QCOMPARE(BarChartMath::total({3, -3}), 0.0);
        QCOMPARE(BarChartMath::tooltip(QStringLiteral("Tue"), QStringLiteral("0"), {3, -3},
                                       {QStringLiteral("A"), QStringLiteral("B")}),
                 QStringLiteral("Tue — 0\nA: 3.00\nB: -3.00"));
    }

    void barHeightsAndSegments()
    {
        // Totals 10 and 0.001 in a 100-pixel area: the small bar is 2 pixels, not 0.01.
        QCOMPARE(BarChartMath::barHeight(100, BarChartMath::fraction(0.001, 10)), 2.0);
        QCOMPARE(BarChartMath::barHeight(100, 1.0), 100.0);
        QCOMPARE(BarChartMath::barHeight(100, 0.0), 0.0);
        // A first value of 0 draws no top segment, so no segment is rounded.
        const auto noTop = BarChartMath::segments({0, 2, 2});
        QCOMPARE(noTop.size(), 2);
        QVERIFY(!noTop.at(0).roundTop && !noTop.at(1).roundTop);
        QCOMPARE(noTop.at(0).weight, 500);
        // A last value of 0: the lowest drawn segment keeps its gap above the bottom.
        const auto noBottom = BarChartMath::segments({1, 3, 0});
        QCOMPARE(noBottom.size(), 2);
        QVERIFY(noBottom.at(0).roundTop);
        QVERIFY(noBottom.at(1).gapBelow);
        QCOMPARE(noBottom.at(0).weight, 250);
        QCOMPARE(noBottom.at(1).weight, 750);
        // The last entry of the stack sits on the bottom; tiny shares still weigh 1.
        const auto full = BarChartMath::segments({1000000, 1});
        QVERIFY(!full.at(1).gapBelow);
        QCOMPARE(full.at(1).weight, 1);
    }

    void barTooltip()
    {
        QCOMPARE(
            BarChartMath::tooltip(QStringLiteral("Mon"), QStringLiteral("12"), {7, 0, 5},
                                  {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}),
            QStringLiteral("Mon — 12\nA: 7.00\nC: 5.00"));
        // One series: only the first line.
        QCOMPARE(BarChartMath::tooltip(QStringLiteral("Mon"), QStringLiteral("7"), {7},
                                       {QStringLiteral("A")}),
                 QStringLiteral("Mon — 7"));
    }

    void miniChartRange_data()
    {
        QTest::addColumn<QList<double>>("series");
        QTest::addColumn<double>("minY");
        QTest::addColumn<double>("maxY");
        QTest::newRow("flat 40: 5 % padding") << QList<double>{40, 40, 40, 40, 40} << 38.0 << 42.0;
        QTest::newRow("flat 10: at least 1") << QList<double>{10, 10, 10, 10, 10} << 9.0 << 11.0;
        QTest::newRow("flat zeros: 1") << QList<double>{0, 0} << -1.0 << 1.0;
        QTest::newRow("flat negatives: 1") << QList<double>{-5, -5} << -6.0 << -4.0;
        QTest::newRow("1, 3, 2: 10 % of the spread") << QList<double>{1, 3, 2} << 0.8 << 3.2;
    }
    void miniChartRange()
    {
        QFETCH(QList<double>, series);
        QFETCH(double, minY);
        QFETCH(double, maxY);
        const auto range = MiniChartMath::rangeFor(series);
        QVERIFY(range);
        QVERIFY(qFuzzyCompare(range->minY + 10, minY + 10));
        QVERIFY(qFuzzyCompare(range->maxY + 10, maxY + 10));
        QCOMPARE(range->maxX, double(series.size() - 1));
        QVERIFY(!MiniChartMath::rangeFor({1}));
        QVERIFY(!MiniChartMath::rangeFor({}));
    }
};

KELD_TEST(TestHomeChartMath);
#include "tst_home_chart_math.moc"
