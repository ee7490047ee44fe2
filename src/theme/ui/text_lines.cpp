#include "theme/ui/text_lines.h"

#include "theme/ui/text_measure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QThread>

#include <algorithm>

namespace {
// The measurements of the run. While a screen is built its layouts ask every label for its size
// hint and its height for a width many times over, and each answer shaped the text again (the
// sign-in page alone shaped its dozen texts over 300 times). An answer depends only on the text,
// the font and the width while the installed fonts and the screen stay the same: the cache is
// emptied when either changes, and when it grows past its bound. Only the interface thread uses it.
struct WrapKey {
    QString text;
    QFont font;
    double width = 0;
    std::optional<int> maxLines;
    bool operator==(const WrapKey&) const = default;
};

size_t qHash(const WrapKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.maxLines.value_or(-1));
}

struct AdvanceKey {
    QString text;
    QFont font;
    bool operator==(const AdvanceKey&) const = default;
};

size_t qHash(const AdvanceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font);
}

constexpr qsizetype kMaxEntries = 4096;

struct Measurements {
    QPointer<QGuiApplication> app;
    QHash<WrapKey, QList<WrappedLine>> wraps;
    QHash<WrapKey, WrappedLine> elided;
    QHash<AdvanceKey, double> widest;
    QHash<AdvanceKey, double> longestWords;
    QHash<AdvanceKey, QStaticText> shaped;

    void clear()
    {
        wraps.clear();
        elided.clear();
        widest.clear();
        longestWords.clear();
        shaped.clear();
    }
};

// Null off the interface thread and without an application: the text is measured afresh there.
Measurements* measurements()
{
    QGuiApplication* app = qGuiApp;
    if (!app || QThread::currentThread() != app->thread()) {
        return nullptr;
    }
    // Never destroyed: its fonts would outlive the application's font cache at exit.
    static auto* cache = new Measurements;
    if (cache->app != app) {
        cache->clear();
        cache->app = app;
        QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { cache->clear(); });
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, [] { cache->clear(); });
    }
    return cache;
}

// The answer to `key` in `table` of the run's measurements, measured and remembered the first
// time; off the interface thread, measured afresh.
template <typename Key, typename Value, typename Measure>
Value answered(QHash<Key, Value> Measurements::*table, Key key, const Measure& measure)
{
    Measurements* cache = measurements();
    if (!cache) {
        return measure();
    }
    if (const auto it = (cache->*table).constFind(key); it != (cache->*table).constEnd()) {
        return *it;
    }
    Value value = measure();
    if ((cache->*table).size() >= kMaxEntries) {
        cache->clear();
    }
    (cache->*table).insert(std::move(key), value);
    return value;
}

QList<WrappedLine> measureWrap(const QString& text, const QFont& font, double width,
                               std::optional<int> maxLines)
{
    const QFontMetricsF metrics(font);
    const double w = std::max(1.0, width);
    const auto lineOf = [&metrics](const QString& t) {
        return WrappedLine{t, metrics.horizontalAdvance(t)};
    };
    QList<WrappedLine> lines;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs.at(p);
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QString rest;
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(w);
            any = true;
            if (maxLines && lines.size() + 1 >= *maxLines) {
                rest = paragraph.mid(line.textStart());
                for (qsizetype q = p + 1; q < paragraphs.size(); ++q) {
                    rest += QLatin1Char(' ') + paragraphs.at(q);
                }
                break;
            }
            lines.append(lineOf(paragraph.mid(line.textStart(), line.textLength()).trimmed()));
        }
        layout.endLayout();
        if (!rest.isNull()) {
            lines.append(lineOf(metrics.elidedText(rest.trimmed(), Qt::ElideRight, w)));
            return lines;
        }
        if (!any) {
            lines.append(WrappedLine{});
        }
        if (maxLines && lines.size() >= *maxLines) {
            break;
        }
    }
    return lines;
}
// The runs of `paragraph` (the runs split at '\n') between the characters `from` and `to`, trimmed
// at both ends and measured.
RunLine runSlice(const QList<TextRun>& paragraph, qsizetype from, qsizetype to,
                 const QFontMetricsF& regular, const QFontMetricsF& bold)
{
    QList<RunPiece> pieces;
    qsizetype start = 0;
    for (const TextRun& run : paragraph) {
        const qsizetype end = start + run.text.size();
        const qsizetype a = std::max(start, from);
        const qsizetype b = std::min(end, to);
        if (a < b) {
            pieces.append(RunPiece{run.text.mid(a - start, b - a), run.bold, 0, 0});
        }
        start = end;
    }
    while (!pieces.isEmpty()) {
        QString& first = pieces.first().text;
        qsizetype i = 0;
        while (i < first.size() && first.at(i).isSpace()) {
            ++i;
        }
        first.remove(0, i);
        if (!first.isEmpty()) {
            break;
        }
        pieces.removeFirst();
    }
    while (!pieces.isEmpty()) {
        QString& last = pieces.last().text;
        qsizetype n = last.size();
        while (n > 0 && last.at(n - 1).isSpace()) {
            --n;
        }
        last.truncate(n);
        if (!last.isEmpty()) {
            break;
        }
        pieces.removeLast();
    }
    RunLine line;
    for (RunPiece& piece : pieces) {
        piece.x = line.width;
        piece.width = (piece.bold ? bold : regular).horizontalAdvance(piece.text);
        line.width += piece.width;
    }
    line.pieces = std::move(pieces);
    return line;
}

// `line` cut to `width` with an ellipsis at the end of the piece that crosses it.
RunLine elideRunLine(RunLine line, double width, const QFontMetricsF& regular,
                     const QFontMetricsF& bold)
{
    if (line.width <= width) {
        return line;
    }
    RunLine cut;
    for (const RunPiece& piece : std::as_const(line.pieces)) {
        if (piece.x + piece.width <= width) {
            cut.pieces.append(piece);
            continue;
        }
        const QFontMetricsF& metrics = piece.bold ? bold : regular;
        RunPiece shown = piece;
        shown.text = metrics.elidedText(piece.text, Qt::ElideRight, width - piece.x);
        if (shown.text.isEmpty() && !cut.pieces.isEmpty()) {
            // Not even the ellipsis fits after the previous piece: that piece takes it.
            RunPiece& previous = cut.pieces.last();
            const QFontMetricsF& before = previous.bold ? bold : regular;
            previous.text =
                before.elidedText(previous.text + piece.text, Qt::ElideRight, previous.width);
            previous.width = before.horizontalAdvance(previous.text);
        } else {
            shown.width = metrics.horizontalAdvance(shown.text);
            cut.pieces.append(shown);
        }
        break;
    }
    for (const RunPiece& piece : std::as_const(cut.pieces)) {
        cut.width = std::max(cut.width, piece.x + piece.width);
    }
    return cut;
}
} // namespace

QList<RunLine> wrapRunLines(const QList<TextRun>& runs, const QFont& font, const QFont& boldFont,
                            double width, std::optional<int> maxLines)
{
    const QFontMetricsF regular(font);
    const QFontMetricsF bold(boldFont);
    const double w = std::max(1.0, width);
    QList<QList<TextRun>> paragraphs(1);
    for (const TextRun& run : runs) {
        const QStringList parts = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                paragraphs.append(QList<TextRun>());
            }
            if (!parts.at(i).isEmpty()) {
                paragraphs.last().append(TextRun{parts.at(i), run.bold});
            }
        }
    }
    QList<RunLine> lines;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QList<TextRun>& paragraph = paragraphs.at(p);
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const TextRun& run : paragraph) {
            if (run.bold) {
                QTextCharFormat format;
                format.setFontWeight(boldFont.weight());
                formats.append({int(text.size()), int(run.text.size()), format});
            }
            text += run.text;
        }
        QTextLayout layout(text, font);
        layout.setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(w);
            any = true;
            if (maxLines && lines.size() + 1 >= *maxLines) {
                // The last allowed line: the rest of this paragraph and every later one.
                QList<TextRun> rest = paragraph;
                for (qsizetype q = p + 1; q < paragraphs.size(); ++q) {
                    rest.append(TextRun{QStringLiteral(" "), false});
                    rest.append(paragraphs.at(q));
                }
                qsizetype total = 0;
                for (const TextRun& run : std::as_const(rest)) {
                    total += run.text.size();
                }
                layout.endLayout();
                lines.append(elideRunLine(runSlice(rest, line.textStart(), total, regular, bold), w,
                                          regular, bold));
                return lines;
            }
            lines.append(runSlice(paragraph, line.textStart(), line.textStart() + line.textLength(),
                                  regular, bold));
        }
        layout.endLayout();
        if (!any) {
            lines.append(RunLine{});
        }
        if (maxLines && lines.size() >= *maxLines) {
            break;
        }
    }
    return lines;
}

QString runLineText(const RunLine& line)
{
    QString text;
    for (const RunPiece& piece : line.pieces) {
        text += piece.text;
    }
    return text;
}

QList<WrappedLine> wrapTextLines(const QString& text, const QFont& font, double width,
                                 std::optional<int> maxLines)
{
    return answered(&Measurements::wraps, WrapKey{text, font, width, maxLines},
                    [&] { return measureWrap(text, font, width, maxLines); });
}

WrappedLine elidedTextLine(const QString& text, const QFont& font, double width)
{
    return answered(&Measurements::elided, WrapKey{text, font, width, std::nullopt}, [&] {
        const QFontMetricsF metrics(font);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
        return WrappedLine{shown, metrics.horizontalAdvance(shown)};
    });
}

QStringList lineTexts(const QList<WrappedLine>& lines)
{
    QStringList texts;
    texts.reserve(lines.size());
    for (const WrappedLine& line : lines) {
        texts.append(line.text);
    }
    return texts;
}

double widestParagraph(const QString& text, const QFontMetricsF& metrics)
{
    double widest = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(paragraph));
    }
    return widest;
}

double cachedWidestParagraph(const QString& text, const QFont& font)
{
    return answered(&Measurements::widest, AdvanceKey{text, font},
                    [&] { return widestParagraph(text, QFontMetricsF(font)); });
}

double cachedLongestWord(const QString& text, const QFont& font)
{
    return answered(&Measurements::longestWords, AdvanceKey{text, font}, [&] {
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        const QFontMetricsF metrics(font);
        double longest = 0;
        for (const QString& word : text.split(spaces, Qt::SkipEmptyParts)) {
            longest = std::max(longest, metrics.horizontalAdvance(word));
        }
        return longest;
    });
}

QStaticText shapedLine(const QString& line, const QFont& font)
{
    QStaticText shaped(line);
    shaped.setTextFormat(Qt::PlainText);
    shaped.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.prepare(QTransform(), font);
    return shaped;
}

QStaticText cachedShapedLine(const QString& line, const QFont& font)
{
    return answered(&Measurements::shaped, AdvanceKey{line, font},
                    [&] { return shapedLine(line, font); });
}

double centredBaseline(double box, const QFontMetricsF& metrics)
{
    return (box - (metrics.ascent() + metrics.descent())) / 2.0 + metrics.ascent();
}
