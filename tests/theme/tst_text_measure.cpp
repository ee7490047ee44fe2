#include "support/test_registry.h"

#include "theme/app_icons.h"
#include "theme/ui/text_lines.h"
#include "theme/ui/text_measure.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QTest>
#include <QThread>

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {
struct Wrap {
    QString text;
    QFont font;
    double width = 0;
    std::optional<int> maxLines;
};
} // namespace

Q_DECLARE_METATYPE(Wrap)

namespace {

// The same measurement on a thread of its own, where nothing is remembered: what the text
// measures now.
template <typename Measure> auto measuredAfresh(Measure measure)
{
    decltype(measure()) result{};
    std::unique_ptr<QThread> thread(QThread::create([&] { result = measure(); }));
    thread->start();
    thread->wait();
    return result;
}

bool sameLines(const QList<WrappedLine>& a, const QList<WrappedLine>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || !qFuzzyCompare(1.0 + a[i].width, 1.0 + b[i].width)) {
            return false;
        }
    }
    return true;
}

QFont font(int pixelSize, int weight = 400, double letterSpacing = 0)
{
    QFont f(QStringLiteral("Inter"));
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

double longestWordAfresh(const QString& text, const QFont& f)
{
    const QFontMetricsF metrics(f);
    double longest = 0;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        longest = std::max(longest, metrics.horizontalAdvance(word));
    }
    return longest;
}

// The line painted from a shaped text at the top left of a canvas of its own.
QImage painted(const QStaticText& line, const QFont& f)
{
    QImage canvas(400, 60, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(f);
    painter.setPen(Qt::black);
    painter.drawStaticText(QPointF(2, 2), line);
    painter.end();
    return canvas;
}

QStaticText shapedAfresh(const QString& text, const QFont& f)
{
    QStaticText shaped(text);
    shaped.setTextFormat(Qt::PlainText);
    shaped.prepare(QTransform(), f);
    return shaped;
}

const QString kText =
    QStringLiteral("Sign in to see what changed at every site this week\nand plan");
} // namespace

// The measurements of the interface thread are remembered: a text measured once in one font at
// one width must never answer for another text, font, width or line limit, nor outlive a change
// of the installed fonts.
class TestTextMeasure final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wrapAnswersEachQuestion_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        const auto row = [](const char* name, Wrap first, Wrap second) {
            QTest::newRow(name) << QVariant::fromValue(first) << QVariant::fromValue(second);
        };
        row("the same question twice", {kText, font(14), 120, {}}, {kText, font(14), 120, {}});
        row("another width", {kText, font(14), 400, {}}, {kText, font(14), 90, {}});
        row("another size", {kText, font(14), 160, {}}, {kText, font(22), 160, {}});
        row("another weight", {kText, font(14), 160, {}}, {kText, font(14, 700), 160, {}});
        row("another letter spacing", {kText, font(14), 160, {}},
            {kText, font(14, 400, 2), 160, {}});
        row("a line limit", {kText, font(14), 120, {}}, {kText, font(14), 120, 2});
        row("another line limit", {kText, font(14), 120, 1}, {kText, font(14), 120, 2});
        row("another text", {kText, font(14), 120, {}},
            {QStringLiteral("Forgot password?"), font(14), 120, {}});
    }

    void wrapAnswersEachQuestion()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        for (const Wrap& wrap : {first.value<Wrap>(), second.value<Wrap>()}) {
            const auto shown = wrapTextLines(wrap.text, wrap.font, wrap.width, wrap.maxLines);
            const auto fresh = measuredAfresh(
                [&] { return wrapTextLines(wrap.text, wrap.font, wrap.width, wrap.maxLines); });
            QVERIFY(!fresh.isEmpty());
            QVERIFY(sameLines(shown, fresh));
        }
    }

    void widestParagraphAnswersEachFont()
    {
        for (const QFont& f : {font(14), font(22), font(14, 700), font(14, 400, 2), font(14)}) {
            const double shown = cachedWidestParagraph(kText, f);
            const double fresh =
                measuredAfresh([&] { return widestParagraph(kText, QFontMetricsF(f)); });
            QVERIFY(fresh > 0);
            QCOMPARE(shown, fresh);
        }
    }

    // Each text in each font has its own longest word and its own shaped line, however the
    // questions before it went: the same text in another font, another text in the same font,
    // white space of every kind between the words.
    void wordsAndShapedLinesAnswerEachQuestion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        const QString sentence = QStringLiteral("Link your social media and external accounts");
        QTest::newRow("a sentence") << sentence << font(14);
        QTest::newRow("the same sentence larger") << sentence << font(22);
        QTest::newRow("the same sentence bold") << sentence << font(14, 700);
        QTest::newRow("the same sentence spaced") << sentence << font(14, 400, 2);
        QTest::newRow("another sentence")
            << QStringLiteral("One step left to finish connecting.") << font(14);
        QTest::newRow("tabs, runs of spaces and paragraphs")
            << QStringLiteral("  Reviews\ton   your\n\nGoogle  Maps ") << font(14);
        QTest::newRow("one long word") << QStringLiteral("Supercalifragilistic") << font(14);
        QTest::newRow("nothing but space") << QStringLiteral(" \t ") << font(14);
    }

    void wordsAndShapedLinesAnswerEachQuestion()
    {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        // Asked twice: the second answer comes from what the first remembered.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(cachedLongestWord(text, font),
                     measuredAfresh([&] { return longestWordAfresh(text, font); }));
            const QStaticText shaped = cachedShapedLine(text, font);
            QCOMPARE(shaped.text(), text);
            QCOMPARE(shaped.size(), shapedAfresh(text, font).size());
            QCOMPARE(painted(shaped, font), painted(shapedAfresh(text, font), font));
        }
    }

    // The icon font's glyphs measure differently once it is installed and again once it is
    // gone. (When the program's own loading installed it already, the second copy changes
    // nothing, and the measurements must still agree.)
    void fontChangesAreMeasuredAgain()
    {
        const QString glyphs = AppIcons::glyph(AppIcons::mail) + AppIcons::glyph(AppIcons::mail);
        QFont icons(QStringLiteral("lucide"));
        icons.setPixelSize(40);
        const auto agrees = [&] {
            return sameLines(wrapTextLines(glyphs, icons, 300),
                             measuredAfresh([&] { return wrapTextLines(glyphs, icons, 300); })) &&
                   cachedWidestParagraph(glyphs, icons) == measuredAfresh([&] {
                       return widestParagraph(glyphs, QFontMetricsF(icons));
                   }) &&
                   cachedLongestWord(glyphs, icons) ==
                       measuredAfresh([&] { return longestWordAfresh(glyphs, icons); }) &&
                   cachedShapedLine(glyphs, icons).size() ==
                       measuredAfresh([&] { return shapedAfresh(glyphs, icons).size(); });
        };
        QVERIFY(agrees());
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/lucide.ttf"));
        QVERIFY(id >= 0);
        QVERIFY(agrees());
        QVERIFY(QFontDatabase::removeApplicationFont(id));
        QVERIFY(agrees());
    }
};

KELD_TEST(TestTextMeasure);
#include "tst_text_measure.moc"
