#pragma once

#include "utils/markdown_sections.h"
#include "widgets/markdown/markdown_widget_variant.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class MarkdownTextView;
class QVBoxLayout;

// The one renderer of the agent's markdown: selectable rich text that does not scroll by itself
// and takes the height of its content for the width it gets. Beyond markdown it draws the
// agent's line conventions as blocks of their own: relevance and source lines as blue boxes,
// why-this-matters paragraphs as green boxes, lone links into the application as link cards
// and lone web addresses as URL boxes. Every code block carries a copy button.
//
// A drag selects across the text, the boxes and the cards; Ctrl+C copies, Ctrl+A selects all.
// setData() keeps the blocks and documents that did not change, so a streamed reply re-renders
// only its growing end. A blank text draws nothing and takes no space.
class UnifiedMarkdownWidget final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        MarkdownWidgetVariant variant = MarkdownWidgetVariant::standard;
        // The document look: a serif body and small upper-case section headings.
        bool paperStyle = false;
        // Body, headings and code; absent: the theme's primary text colour.
        std::optional<QColor> textColor;
        // URLs that never become a link card, even alone on their line.
        QSet<QString> suppressedCardUrls;
    };

    explicit UnifiedMarkdownWidget(const QString& markdown, const QMarginsF& padding = {},
                                   MarkdownWidgetVariant variant = MarkdownWidgetVariant::standard,
                                   QWidget* parent = nullptr);
    UnifiedMarkdownWidget(const QString& markdown, Options options, QWidget* parent = nullptr);
    ~UnifiedMarkdownWidget() override;

    void setData(const QString& markdown);
    [[nodiscard]] QString markdown() const { return m_markdown; }
    [[nodiscard]] bool isBlank() const { return m_markdown.trimmed().isEmpty(); }
    [[nodiscard]] const Options& options() const { return m_options; }
    [[nodiscard]] const ProcessedMarkdown& processed() const { return m_processed; }
    // One widget per block, in order.
    [[nodiscard]] QList<QWidget*> blockWidgets() const;
    // The rendered text (for tests and accessibility).
    [[nodiscard]] QString plainText() const;

    [[nodiscard]] QString selectedText() const;
    void selectAll();
    void clearSelection();
    // Puts the selection on the clipboard; nothing when nothing is selected.
    void copySelection();

    // The one tap handler of markdown links and URL boxes: an in-app path is pushed onto the
    // router; in the desktop layout an http(s) address of a known document format opens in the
    // artifact panel; anything else goes to the outside browser (http, https and mailto only).
    // Never throws; failures are logged.
    static void handleLinkTap(QWidget* context, const QString& url);
    // The panel title of an address: its last non-empty path segment, "PDF document" for a
    // segment "pdf", nothing without a segment.
    [[nodiscard]] static std::optional<QString> filenameFromUri(const QString& url);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // 0 for a blank text.
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct GlobalPosition {
        int unit = 0;
        int segment = 0;
        int offset = 0;
        [[nodiscard]] auto operator<=>(const GlobalPosition&) const = default;
    };
    struct Unit {
        QPointer<QWidget> widget;
        QPointer<MarkdownTextView> view;
        // The text a selection over a card or URL box copies.
        QString text;
    };
    struct Block {
        MarkdownBlock source;
        QPointer<QWidget> widget;
        QPointer<MarkdownTextView> view;
    };

    void rebuild();
    void restyleIfNeeded();
    [[nodiscard]] QWidget* makeBlock(const MarkdownBlock& block, Block& entry);
    void collectUnits();
    [[nodiscard]] GlobalPosition positionAt(const QPoint& point) const;
    void applySelection(GlobalPosition from, GlobalPosition to);
    static bool tryOpenInArtifactPanel(QWidget* context, const QString& url);

    QString m_markdown;
    Options m_options;
    QMarginsF m_padding;
    ProcessedMarkdown m_processed;
    MarkdownSectionsStream m_sections;
    QVBoxLayout* m_layout = nullptr;
    QList<Block> m_blocks;
    QList<Unit> m_units;
    QList<QPointer<QWidget>> m_tints;

    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPoint;
    QString m_pressHref;
    GlobalPosition m_anchor;
    std::optional<std::pair<GlobalPosition, GlobalPosition>> m_selection;
    bool m_lookDark = false;
    double m_lookZoom = 0;
};
