#pragma once

#include "theme/text_style.h"
#include "theme/ui/text_lines.h"

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

struct LabelStyle;

// Text in one style of the type ramp (with its slant and strike), with that style's line height,
// wrapped onto as many lines as the width needs, or onto at most `maxLines` with an ellipsis
// ending the last. The text is plain, or runs of plain text some of which are bold. A style with
// tabular figures lays each digit of a plain text in a cell as wide as the widest digit (runs
// keep the font's own digits). The font is
// the style's alone: the widget font is not read. The colour is read at paint time from the colour
// role of a label style record, or from `colorSource`; without either the text takes the
// surrounding text colour (the palette's WindowText, which the theme sets). Sizes follow the zoom
// of the surrounding ZoomScope. Takes no input.
class StyledTextLabel : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    explicit StyledTextLabel(QWidget* parent = nullptr);
    StyledTextLabel(const QString& text, const TextStyle& style, ColorSource colorSource = {},
                    QWidget* parent = nullptr);
    // Written in the colour role of `labelStyle` (one of LabelStyles, which outlives the label).
    StyledTextLabel(const QString& text, const TextStyle& style, const LabelStyle& labelStyle,
                    QWidget* parent = nullptr);

    // Plain text; replaces any runs.
    void setText(const QString& text);
    // The text as runs, bold ones drawn in the style's font at weight 700 (or its own weight when
    // heavier). Nothing in a run is read as markup.
    void setRuns(const QList<TextRun>& runs);
    // The whole text, the runs joined.
    [[nodiscard]] QString text() const { return m_text; }
    void setTextStyle(const TextStyle& style);
    [[nodiscard]] TextStyle textStyle() const { return m_style; }
    // Each replaces the other.
    void setColorSource(ColorSource source);
    void setLabelStyle(const LabelStyle& labelStyle);
    // Only the horizontal part is used (left, centre or right).
    void setAlignment(Qt::Alignment alignment);
    // Off: one line, cut at the edge with an ellipsis.
    void setWordWrap(bool wrap);
    // With wrapping on: at most `lines` lines, the last cut with an ellipsis when text is left.
    // Absent: as many as the text needs.
    void setMaxLines(std::optional<int> lines);
    [[nodiscard]] std::optional<int> maxLines() const { return m_maxLines; }

    // The lines drawn at `width`, as painted (cut and elided).
    [[nodiscard]] QStringList shownLines(int width) const;

    // The colour the text is painted in now.
    [[nodiscard]] QColor textColor() const;
    // One line box of the style at the current zoom.
    [[nodiscard]] double lineHeight() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return m_wrap; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] QList<WrappedLine> layoutLines(double width) const;
    // The lines at `width` in `font`, and each shaped once for painting; kept until the text, the
    // font, the wrapping or the width changes.
    struct ShapedLines {
        double width = -1;
        QFont font;
        QString text;
        bool wrap = true;
        std::optional<int> maxLines;
        quint64 runsVersion = 0;
        QList<WrappedLine> lines;
        QList<QStaticText> shaped;
        // With runs: the broken lines and each piece shaped, in line order.
        QList<RunLine> runLines;
        QList<QList<QStaticText>> shapedRuns;
        // With tabular figures: each line's pieces, shaped, at their offsets from its start.
        QList<QList<std::pair<double, QStaticText>>> figurePieces;
    };
    const ShapedLines& shapedLines(double width, const QFont& font) const;
    // The number of lines at each width asked for, for the same text, font and wrapping.
    struct LineCounts {
        QFont font;
        QString text;
        std::optional<int> maxLines;
        quint64 runsVersion = 0;
        QHash<int, int> byWidth;
        // The narrowest width a wrapped text may take (its longest word, capped), once measured.
        std::optional<int> minimumWidth;
    };
    // m_lineCounts, started afresh when the text or the font changed.
    LineCounts& lineCountsFor(const QFont& font) const;
    [[nodiscard]] QFont currentFont() const;
    [[nodiscard]] QFont boldFont() const;
    [[nodiscard]] bool hasRuns() const { return !m_runs.isEmpty(); }
    [[nodiscard]] bool tabular() const { return m_style.tabularFigures && !hasRuns(); }
    // The number of lines at `width` in `font`, measured afresh.
    [[nodiscard]] int lineCountAt(int width, const QFont& font) const;
    // Forgets the size hints (the text, the style, the wrapping or the font changed).
    void dropHints();

    // The size hints at the zoom they were measured at; layouts ask for them many times while
    // they settle.
    struct Hints {
        double zoom = 0;
        std::optional<QSize> size;
        std::optional<QSize> minimum;
    };
    Hints& hintsAtCurrentZoom() const;

    QString m_text;
    TextStyle m_style;
    ColorSource m_colorSource;
    const LabelStyle* m_labelStyle = nullptr;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_wrap = true;
    std::optional<int> m_maxLines;
    // Empty for a plain text; changes of them bump the version the caches compare.
    QList<TextRun> m_runs;
    quint64 m_runsVersion = 0;
    mutable ShapedLines m_shaped;
    mutable LineCounts m_lineCounts;
    mutable Hints m_hints;
};
