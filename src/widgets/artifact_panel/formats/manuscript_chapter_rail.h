#pragma once

#include "state/artifact_panel/markdown_buffer.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class DocumentSheet;
class MarkdownEditorView;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

// A markdown document in the panel or the studio: the preview or the editor on a document
// sheet and, when the document has chapters ("## " lines) and the rail is at least 780 wide, a
// list of the chapters over the page's left margin. The list marks the chapter the user is in
// (the caret's, while editing; the last clicked, in the preview) and a click scrolls to its
// heading. The chapters are read again 300 ms after the last change of the text.
class ManuscriptChapterRail final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListMinWidth = 780;
    static constexpr int kListInset = 172;
    static constexpr int kRecomputeDelayMs = 300;
    static constexpr int kScrollMs = 320;

    ManuscriptChapterRail(std::shared_ptr<MarkdownBuffer> buffer, bool editing,
                          QWidget* parent = nullptr);
    ~ManuscriptChapterRail() override;

    // Shows the editor (true) or the preview; keeps the chapters, the active chapter and the
    // scroll position's owner.
    void setEditing(bool editing);
    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] const std::shared_ptr<MarkdownBuffer>& buffer() const { return m_buffer; }

    [[nodiscard]] const QList<ManuscriptChapterHeading>& chapters() const { return m_chapters; }
    [[nodiscard]] std::optional<int> activeChapter() const { return m_active; }
    [[nodiscard]] bool isListShown() const { return m_listShown; }
    [[nodiscard]] DocumentSheet* sheet() const { return m_sheet; }
    [[nodiscard]] QWidget* chapterList() const { return m_list; }
    // The editor while editing; null in the preview.
    [[nodiscard]] MarkdownEditorView* editor() const;
    // Makes chapter `index` active and scrolls to it (a click on its entry does the same).
    void selectChapter(int index);
    // Reads the chapters now (the timer does it after typing).
    void recompute();

    // "Chapter 3: The Storm (12:30)" -> "The Storm"; "✦ Act 2 — Rising" -> "✦ Rising"; a title
    // that would be left empty stays as it is.
    [[nodiscard]] static QString displayLabel(const QString& title);
    // "01", "02", … "10", "100".
    [[nodiscard]] static QString entryNumber(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showView();
    void layoutList();
    void rebuildList();
    void followCaret();
    void scrollTo(int value);

    std::shared_ptr<MarkdownBuffer> m_buffer;
    bool m_editing;
    DocumentSheet* m_sheet;
    QWidget* m_list;
    QVBoxLayout* m_listRows = nullptr;
    QScrollArea* m_listScroll = nullptr;
    QVariantAnimation* m_scroll;
    QTimer m_recompute;
    QList<ManuscriptChapterHeading> m_chapters;
    std::optional<int> m_active;
    double m_lastWidth = 0;
    bool m_listShown = false;
};
