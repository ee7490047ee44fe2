#include "support/painted_ink.h"
#include "support/test_registry.h"

#include "theme/app_fonts.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace StyledLooksTest {

// A label painted black on white at `width`, as tall as it asks to be there.
std::unique_ptr<StyledTextLabel> label(const QString& text, const TextStyle& style, int width)
{
    auto made = std::make_unique<StyledTextLabel>(text, style,
                                                  [](const QWidget*) { return QColor(Qt::black); });
    made->resize(width, made->heightForWidth(width));
    return made;
}

// The horizontal centres of the glyphs painted in `image`: runs of columns holding ink.
QList<double> glyphCentres(const QImage& image)
{
    QList<double> centres;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        bool ink = false;
        for (int y = 0; x < image.width() && y < image.height() && !ink; ++y) {
            ink = PaintedInk::isInk(image.pixel(x, y), qRgb(255, 255, 255));
        }
        if (ink && start < 0) {
            start = x;
        } else if (!ink && start >= 0) {
            centres.append((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

} // namespace StyledLooksTest

class TestStyledTextLabelLooks final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    // The slant and the strike of the style are drawn, in one line or wrapped, and a plain style
    // draws neither.
    void styleLookIsPainted_data()
    {
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("struck");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underlined");
        const TextStyle base = TextStyles::labelStrong;
        QTest::newRow("plain") << base << true << false << false << false;
        QTest::newRow("struck through") << base.withStrikeOut() << true << true << false << false;
        QTest::newRow("struck through, one line")
            << base.withStrikeOut() << false << true << false << false;
        QTest::newRow("italic") << TextStyles::bodySmall.withItalic() << true << false << true
                                << false;
        QTest::newRow("italic, one line")
            << TextStyles::bodySmall.withItalic() << false << false << true << false;
        QTest::newRow("underlined")
            << TextStyles::bodyMedium.withUnderline() << true << false << false << true;
        QTest::newRow("underlined, one line")
            << TextStyles::bodyMedium.withUnderline() << false << false << false << true;
    }
    void styleLookIsPainted()
    {
        QFETCH(TextStyle, style);
        QFETCH(bool, wrap);
        QFETCH(bool, struck);
        QFETCH(bool, italic);
        QFETCH(bool, underlined);
        // Upright stems and gaps between the words: neither leans nor has one row of ink across.
        const auto shown = StyledLooksTest::label(u"lll Ill lll"_s, style, 300);
        shown->setWordWrap(wrap);
        shown->resize(300, shown->heightForWidth(300));
        const QImage image = PaintedInk::painted(shown.get());
        QVERIFY(PaintedInk::inkCount(image) > 0);
        QCOMPARE(PaintedInk::struckThrough(image), struck);
        QCOMPARE(PaintedInk::underlined(image), underlined);
        // The slant is read from the glyphs alone: a line under them weighs the fit to one end.
        if (!underlined) {
            const double slant = PaintedInk::slant(image);
            QVERIFY2(italic ? slant > 0.12 : std::abs(slant) < 0.08,
                     qPrintable(QString::number(slant)));
        }
    }

    // Runs draw their text as given, never as markup, with the bold ones heavier; the widget
    // font (which the label does not read) changes nothing.
    void runsDrawTextAndBold()
    {
        using StyledLooksTest::label;
        const auto runs = label({}, TextStyles::readingText, 400);
        runs->setRuns({{u"Ana: "_s, true}, {u"Rates <b>&amp; fees"_s, false}});
        runs->resize(400, runs->heightForWidth(400));
        QCOMPARE(runs->text(), u"Ana: Rates <b>&amp; fees"_s);
        QCOMPARE(runs->shownLines(400), QStringList{u"Ana: Rates <b>&amp; fees"_s});

        const auto plain = label(u"Ana: Rates <b>&amp; fees"_s, TextStyles::readingText, 400);
        const QImage boldImage = PaintedInk::painted(runs.get());
        const QImage plainImage = PaintedInk::painted(plain.get());
        // The lead is heavier, the rest the same weight: more ink in all, and the line longer.
        QVERIFY(PaintedInk::inkCount(boldImage) > PaintedInk::inkCount(plainImage) * 1.05);
        QVERIFY(PaintedInk::inkBounds(boldImage).right() >
                PaintedInk::inkBounds(plainImage).right());

        // Plain text again drops the runs.
        runs->setText(u"Ana: Rates <b>&amp; fees"_s);
        QCOMPARE(PaintedInk::painted(runs.get()), plainImage);
    }

    // Tabular figures: every digit takes the widest digit's cell, so "1:11" and "8:88" lay out
    // equally wide and a row of digits is painted at equal steps, the same for any digit. The
    // text face's own digits are proportional (the reason the label lays them out itself).
    void tabularFiguresTakeEqualCells_data()
    {
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<bool>("tabular");
        QTest::newRow("timestamp pill")
            << TextStyles::labelSmallStrong.withTabularFigures() << true;
        QTest::newRow("table figures") << TextStyles::cardText.withTabularFigures() << true;
        QTest::newRow("platform code") << TextStyles::caption.withTabularFigures() << true;
        QTest::newRow("the face's own digits") << TextStyles::cardText << false;
    }
    void tabularFiguresTakeEqualCells()
    {
        using StyledLooksTest::glyphCentres;
        using StyledLooksTest::label;
        QFETCH(TextStyle, style);
        QFETCH(bool, tabular);
        for (const bool wrap : {false, true}) {
            const auto ones = label(u"1:11"_s, style, 200);
            const auto eights = label(u"8:88"_s, style, 200);
            ones->setWordWrap(wrap);
            eights->setWordWrap(wrap);
            QCOMPARE(ones->sizeHint().width() == eights->sizeHint().width(), tabular);
        }
        // Large enough for a clear gap between neighbouring glyphs.
        const TextStyle large = style.withSize(32);
        const auto ones = label(u"1111"_s, large, 300);
        const auto eights = label(u"8888"_s, large, 300);
        const QList<double> at1 = glyphCentres(PaintedInk::painted(ones.get()));
        const QList<double> at8 = glyphCentres(PaintedInk::painted(eights.get()));
        QCOMPARE(at1.size(), 4);
        QCOMPARE(at8.size(), 4);
        // Each digit's ink sits where its own glyph puts it in the cell, so the steps compare:
        // the same from digit to digit, and the same for ones as for eights.
        for (const QList<double>& at : {at1, at8}) {
            for (int i = 1; i < 3; ++i) {
                QVERIFY(std::abs((at[i + 1] - at[i]) - (at[1] - at[0])) <= 1.0);
            }
        }
        const double span1 = at1[3] - at1[0];
        const double span8 = at8[3] - at8[0];
        QVERIFY2((std::abs(span1 - span8) <= 1.0) == tabular,
                 qPrintable(QString::number(span1) + u" / "_s + QString::number(span8)));
    }

    // At most N lines: the last drawn line ends with an ellipsis when text is left, the height
    // is N lines, and a short text keeps its own lines. Runs are cut the same way.
    void maxLinesCutsWithEllipsis_data()
    {
        QTest::addColumn<bool>("asRuns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("elided");
        QTest::addColumn<bool>("tabular");
        const QString longText =
            u"A long description of a task that keeps going well past two lines of a card"_s;
        QTest::newRow("long, two lines") << false << longText << 2 << 2 << true << false;
        QTest::newRow("long, one line") << false << longText << 1 << 1 << true << false;
        QTest::newRow("paragraphs past the cap join on the last line")
            << false << u"One\nTwo\nThree"_s << 2 << 2 << false << false;
        QTest::newRow("short, uncut") << false << u"Short"_s << 2 << 1 << false << false;
        QTest::newRow("runs, two lines") << true << longText << 2 << 2 << true << false;
        QTest::newRow("runs, short") << true << u"Short"_s << 2 << 1 << false << false;
        const QString figures =
            u"Platform code 1030 101 1188 for policy 2234 and 1111 again on 8888 and 9090"_s;
        QTest::newRow("tabular, two lines") << false << figures << 2 << 2 << true << true;
        QTest::newRow("tabular, one line") << false << figures << 1 << 1 << true << true;
        QTest::newRow("tabular, short") << false << u"1:05"_s << 2 << 1 << false << true;
    }
    void maxLinesCutsWithEllipsis()
    {
        QFETCH(bool, asRuns);
        QFETCH(QString, text);
        QFETCH(int, maxLines);
        QFETCH(int, lines);
        QFETCH(bool, elided);
        QFETCH(bool, tabular);
        const int width = 180;
        const auto shown =
            StyledLooksTest::label(text, TextStyles::bodySmall.withTabularFigures(tabular), width);
        if (asRuns) {
            shown->setRuns({{text.left(6), true}, {text.mid(6), false}});
        }
        shown->setMaxLines(maxLines);
        const int height = shown->heightForWidth(width);
        QCOMPARE(height, int(std::ceil(shown->lineHeight() * lines)));
        shown->resize(width, height);
        const QStringList drawn = shown->shownLines(width);
        QCOMPARE(drawn.size(), lines);
        QCOMPARE(drawn.last().endsWith(u'…'), elided);
        // What is drawn is the text's start, then the ellipsis.
        QVERIFY(
            text.simplified().startsWith(drawn.join(u' ').chopped(elided ? 1 : 0).simplified()));
        // The painted ink stays inside the lines it asked for.
        const QImage image = PaintedInk::painted(shown.get());
        QVERIFY(PaintedInk::inkBounds(image).bottom() < height);
        QVERIFY(PaintedInk::inkBounds(image).right() < width);
    }
};

KELD_TEST(TestStyledTextLabelLooks);
#include "tst_styled_text_label_looks.moc"
