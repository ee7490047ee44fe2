#pragma once

#include "widgets/markdown/markdown_build.h"
#include "widgets/markdown/markdown_style.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class CodeBlockCopyWrapper;

// One markdown section drawn as a non-scrolling column of its top-level blocks, at the height
// of its content for the width it gets. Code blocks sit in a tinted rounded box with a copy
// button; headings up to h3 carry a rule. It keeps the documents of unchanged blocks when the
// text grows, so a streamed reply re-renders only its last blocks. Selection and link taps are
// driven by the renderer around it (UnifiedMarkdownWidget) through hitTest and setSelection.
class MarkdownTextView final : public QWidget {
    Q_OBJECT
public:
    // A place in the text: the block and the character offset in its document.
    struct Position {
        int segment = 0;
        int offset = 0;
        [[nodiscard]] auto operator<=>(const Position&) const = default;
    };

    explicit MarkdownTextView(QWidget* parent = nullptr);
    ~MarkdownTextView() override;

    void setContent(const QString& markdown, const MarkdownStyle& style);
    [[nodiscard]] const QString& markdown() const { return m_markdown; }
    [[nodiscard]] const QList<MarkdownSegment>& segments() const { return m_build.segments; }
    // How many leading segments a longer text keeps as they are.
    [[nodiscard]] int settledSegments() const { return m_build.settled; }
    [[nodiscard]] QList<CodeBlockCopyWrapper*> copyButtons() const;

    [[nodiscard]] Position hitTest(const QPoint& point) const;
    [[nodiscard]] Position endPosition() const;
    // The link target under `point`, empty when none.
    [[nodiscard]] QString anchorAt(const QPoint& point) const;
    // Selects [from, to); nothing selected when they are equal.
    void setSelection(Position from, Position to);
    void selectAll() { setSelection({}, endPosition()); }
    void clearSelection() { setSelection({}, {}); }
    [[nodiscard]] bool hasSelection() const { return m_selFrom != m_selTo; }
    [[nodiscard]] QString selectedText() const;
    [[nodiscard]] QString plainText() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Geometry {
        double top = 0;
        double height = 0;
        // Where the document is drawn, relative to the view.
        QPointF origin;
        // What the height was measured for: a segment keeps it while both stay.
        const QTextDocument* document = nullptr;
        int width = -1;
    };

    void layoutFor(int width) const;
    // Before the view has a width of its own: the width it will likely get, for its size hints.
    [[nodiscard]] std::optional<int> expectedWidth() const;
    [[nodiscard]] QString textOf(int segment, int from, int to) const;
    void placeButtons();

    QString m_markdown;
    MarkdownStyle m_style;
    MarkdownBuild m_build;
    QList<QPointer<CodeBlockCopyWrapper>> m_buttons;
    mutable QList<Geometry> m_geometry;
    mutable int m_layoutWidth = -1;
    mutable double m_height = 0;
    // The heights measured for the text as it stands, by width (a few of the latest).
    mutable QList<std::pair<int, int>> m_heightByWidth;
    // A height was told from a nearby width's instead of measured while the view was hidden;
    // the layouts around ask again once it shows.
    mutable bool m_estimated = false;
    Position m_selFrom;
    Position m_selTo;
};
