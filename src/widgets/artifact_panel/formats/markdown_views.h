#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <memory>

class MarkdownBuffer;
class QLabel;
class UnifiedMarkdownWidget;

// A paper-like sheet of at most 800 pixels, centred in a vertical scroll area with 24 of space
// on every side; the sheet reaches at least to 48 above the bottom of the visible area. Inner
// space: 56 + the left inset on the left, 48 on top, 56 on the right, 64 at the bottom. The
// content is taken over; replacing it deletes the old one.
class DocumentSheet final : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMaxSheetWidth = 800;
    static constexpr int kOuterSpace = 24;
    static constexpr int kSideSpace = 56;
    static constexpr int kTopSpace = 48;
    static constexpr int kBottomSpace = 64;

    explicit DocumentSheet(QWidget* parent = nullptr);

    void setContent(QWidget* content);
    [[nodiscard]] QWidget* content() const { return m_content; }
    void setLeftInset(double inset);
    [[nodiscard]] double leftInset() const { return m_inset; }
    // The sheet itself (for tests: its geometry in the scrolled column).
    [[nodiscard]] QWidget* sheet() const { return m_sheet; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();

    QWidget* m_column;
    QWidget* m_sheet;
    QPointer<QWidget> m_content;
    double m_inset = 0;
};

// The rendered markdown of a buffer, with the reading-time line from 200 words on; follows the
// buffer's text.
class MarkdownView final : public QWidget {
    Q_OBJECT
public:
    explicit MarkdownView(std::shared_ptr<MarkdownBuffer> buffer, QWidget* parent = nullptr);

    // "≈ 2 min read · 300 words"; empty below 200 words.
    [[nodiscard]] static QString readingTimeLabel(const QString& text);
    [[nodiscard]] QString shownReadingTime() const;
    [[nodiscard]] UnifiedMarkdownWidget* renderer() const { return m_renderer; }

private:
    void refresh();

    std::shared_ptr<MarkdownBuffer> m_buffer;
    QLabel* m_readingTime;
    UnifiedMarkdownWidget* m_renderer;
};

// The buffer's source in a plain monospace editor bound to its text controller: it grows with
// the text (the sheet scrolls), keeps 20 pixels around the caret in view, and Enter inserts a
// line break.
class MarkdownEditorView final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MarkdownEditorView(std::shared_ptr<MarkdownBuffer> buffer, QWidget* parent = nullptr);

    [[nodiscard]] static QFont editorFont();
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    void fitHeight();
    void keepCaretVisible();

    std::shared_ptr<MarkdownBuffer> m_buffer;
    bool m_syncing = false;
};
