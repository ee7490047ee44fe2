#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/reasoning_digest.h"
#include "models/thinking_step.h"
#include "widgets/reasoning_digest_block.h"
#include "widgets/reasoning_entry_kind.h"
#include "widgets/reasoning_status_glyph.h"
#include "widgets/shimmer_text.h"
#include "widgets/source_log_row_content.h"
#include "widgets/timeline_row_shell.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

ThinkingStep stepOf(const char* json)
{
    return ThinkingStep::fromJson(Json::parse(json));
}

} // namespace

class TestReasoningRows final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void durations_data();
    void durations();
    void emptyStepHasNoBlock();
    void digestCollectsInOrder();
    void sourceLines_data();
    void sourceLines();
    void glyphs_data();
    void glyphs();
    void longRequestScrollsInItsBox();
    void liveSourceRowShimmers();
    void rowEntrancePlaysOnlyWhenAsked();
    void entryKindsPrint();
};

void TestReasoningRows::durations_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("999ms") << qint64(999) << "999ms";
    QTest::newRow("one decimal below 10 s") << qint64(9500) << "9.5s";
    QTest::newRow("whole seconds from 10 s") << qint64(12300) << "12s";
    QTest::newRow("minutes and seconds") << qint64(61000) << "1m 1s";
    QTest::newRow("whole minutes") << qint64(120000) << "2m";
    QTest::newRow("a second") << qint64(1000) << "1.0s";
    QTest::newRow("halves up to one decimal") << qint64(2250) << "2.3s";
    QTest::newRow("9960 rounds up to 10.0s") << qint64(9960) << "10.0s";
    QTest::newRow("halves up to whole seconds") << qint64(12500) << "13s";
    QTest::newRow("59600 reads 60s") << qint64(59600) << "60s";
    QTest::newRow("a minute") << qint64(60000) << "1m";
    QTest::newRow("a minute and a half") << qint64(90000) << "1m 30s";
    QTest::newRow("rounded to whole minutes") << qint64(120400) << "2m";
}

void TestReasoningRows::durations()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(ReasoningDigest::formatDurationMs(ms), text);
}

void TestReasoningRows::emptyStepHasNoBlock()
{
    const ThinkingStep step = stepOf(R"({"message":"Looked","argsDigest":"","resultDigest":""})");
    QVERIFY(ReasoningDigest::digestOf(step).isEmpty());
    ReasoningDigestBlock block(false, step);
    QVERIFY(!block.hasContent());
    QCOMPARE(block.height(), 0);
}

void TestReasoningRows::digestCollectsInOrder()
{
    const ThinkingStep step = stepOf(R"({"message":"Searched","argsDigest":"q=menu prices",
        "resultDigest":"12 hits","durationMs":9500,
        "progressSources":[{"state":"done","label":"web","title":"Menu survey"},{"label":"db"}]})");
    const ReasoningDigest::Digest digest = ReasoningDigest::digestOf(step);
    QCOMPARE(digest.lines.size(), 2);
    QCOMPARE(digest.lines.at(0), (ReasoningDigest::DigestLine{"Request", "q=menu prices"}));
    QCOMPARE(digest.lines.at(1), (ReasoningDigest::DigestLine{"Result", "12 hits"}));
    QCOMPARE(digest.took, std::optional<QString>("Took 9.5s"));
    QCOMPARE(digest.sources.size(), 2);
    ReasoningDigestBlock block(true, step);
    QVERIFY(block.hasContent());
    QCOMPARE(block.lineBoxes().size(), 2);
    QVERIFY(block.lineBoxes().first()->isReadOnly());
    QVERIFY(block.lineBoxes().first()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Settled: the running source shows an empty space, no spinner.
    for (const ReasoningStatusGlyph* glyph : block.findChildren<ReasoningStatusGlyph*>()) {
        QVERIFY(!glyph->showsSpinner());
    }
}

void TestReasoningRows::sourceLines_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("failed");
    QTest::newRow("no state reads as fetching")
        << QByteArray(R"({"label":"web","title":"Prices"})") << std::optional<QString>()
        << "web Prices" << false;
    QTest::newRow("in progress") << QByteArray(R"({"state":"analyzing","label":"db"})")
                                 << std::optional<QString>() << "db" << false;
    QTest::newRow("failed without a label")
        << QByteArray(R"({"state":"failed","title":"Reviews"})") << std::optional<QString>("error")
        << " Reviews" << true;
    QTest::newRow("anything else is done")
        << QByteArray(R"({"state":"complete","label":"crm","title":""})")
        << std::optional<QString>("ok") << "crm" << false;
}

void TestReasoningRows::sourceLines()
{
    QFETCH(QByteArray, entry);
    QFETCH(std::optional<QString>, status);
    QFETCH(QString, text);
    QFETCH(bool, failed);
    const ReasoningDigest::SourceLine line =
        ReasoningDigest::sourceLine(JsonObject(Json::parse(entry.toStdString())));
    QCOMPARE(line, (ReasoningDigest::SourceLine{status, text, failed}));
}

void TestReasoningRows::glyphs_data()
{
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<bool>("spinner");
    QTest::newRow("running") << std::optional<QString>("executing") << false
                             << int(ReasoningDigest::Glyph::running) << true;
    QTest::newRow("running once settled is an empty space")
        << std::optional<QString>() << true << int(ReasoningDigest::Glyph::running) << false;
    QTest::newRow("error") << std::optional<QString>("error") << false
                           << int(ReasoningDigest::Glyph::error) << false;
    QTest::newRow("done") << std::optional<QString>("success") << false
                          << int(ReasoningDigest::Glyph::ok) << false;
}

void TestReasoningRows::glyphs()
{
    QFETCH(std::optional<QString>, status);
    QFETCH(bool, settled);
    QFETCH(int, glyph);
    QFETCH(bool, spinner);
    ReasoningStatusGlyph mark(status, settled);
    QCOMPARE(int(mark.glyph()), glyph);
    QCOMPARE(mark.showsSpinner(), spinner);
}

void TestReasoningRows::longRequestScrollsInItsBox()
{
    QStringList lines;
    for (int i = 0; i < 200; ++i) {
        lines.append(QStringLiteral("line %1").arg(i));
    }
    Json json = {{"message", "Ran"}, {"argsDigest", lines.join('\n').toStdString()}};
    ReasoningDigestBlock block(false, ThinkingStep::fromJson(json));
    block.resize(400, block.sizeHint().height());
    block.show();
    QPlainTextEdit* box = block.lineBoxes().first();
    QCOMPARE(box->height(), int(ReasoningDigestBlock::kMaxLineBoxHeight));
    QVERIFY(box->verticalScrollBar()->maximum() > 0);
}

void TestReasoningRows::liveSourceRowShimmers()
{
    SourceLogRowContent live(QStringLiteral("Reading your reviews"), true);
    live.show();
    auto* shimmer = qobject_cast<ShimmerText*>(live.textWidget());
    QVERIFY(shimmer);
    QVERIFY(shimmer->isShimmering());
    const double before = shimmer->position();
    QTRY_VERIFY_WITH_TIMEOUT(shimmer->position() != before, 1000);
    QVERIFY(shimmer->position() >= -0.5 && shimmer->position() <= 1.5);
    shimmer->hide();
    QVERIFY(!shimmer->isShimmering());

    SourceLogRowContent settled(QStringLiteral("Read your reviews"), false);
    QVERIFY(!qobject_cast<ShimmerText*>(settled.textWidget()));
}

void TestReasoningRows::rowEntrancePlaysOnlyWhenAsked()
{
    TimelineRowShell still(QStringLiteral("thinking"), true, false, new QWidget);
    QCOMPARE(still.entranceProgress(), 1.0);
    TimelineRowShell animated(QStringLiteral("settings"), false, true, new QWidget);
    QCOMPARE(animated.entranceProgress(), 0.0);
    animated.resize(300, 40);
    animated.show();
    QTRY_COMPARE_WITH_TIMEOUT(animated.entranceProgress(), 1.0, 1000);
}

void TestReasoningRows::entryKindsPrint()
{
    QCOMPARE(enumText(EntryKind::reasoning), QStringLiteral("_EntryKind.reasoning"));
    QCOMPARE(enumText(EntryKind::soloStep), QStringLiteral("_EntryKind.soloStep"));
    QCOMPARE(enumText(EntryKind::batch), QStringLiteral("_EntryKind.batch"));
}

KELD_TEST(TestReasoningRows);
#include "tst_reasoning_rows.moc"
