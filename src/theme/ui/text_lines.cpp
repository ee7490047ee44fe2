#include "theme/ui/text_lines.h"

#include "theme/ui/text_measure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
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
    QHash<AdvanceKey, double> widest;
    QHash<AdvanceKey, double> longestWords;
    QHash<AdvanceKey, QStaticText> shaped;

    void clear()
    {
        wraps.clear();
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
} // namespace

QList<WrappedLine> wrapTextLines(const QString& text, const QFont& font, double width,
                                 std::optional<int> maxLines)
{
    return answered(&Measurements::wraps, WrapKey{text, font, width, maxLines},
                    [&] { return measureWrap(text, font, width, maxLines); });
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
