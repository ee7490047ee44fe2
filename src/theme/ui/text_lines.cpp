#include "theme/ui/text_lines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

QList<WrappedLine> wrapTextLines(const QString& text, const QFont& font, double width,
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

double centredBaseline(double box, const QFontMetricsF& metrics)
{
    return (box - (metrics.ascent() + metrics.descent())) / 2.0 + metrics.ascent();
}
