#pragma once

#include "state/artifact_panel/editable_artifact.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class TextController;

// The editable text of a markdown or plain-text document. The editors bind to textController()
// directly; the buffer is dirty while its text differs from the text as loaded or last saved,
// and tells its listeners on every change of the text (not on a change of the cursor alone).
class MarkdownBuffer final : public EditableArtifact {
    Q_OBJECT
public:
    explicit MarkdownBuffer(QString text = {}, QObject* parent = nullptr);
    ~MarkdownBuffer() override;

    // A clean buffer of the bytes decoded as UTF-8 (malformed sequences replaced); the bytes
    // are its clean snapshot.
    [[nodiscard]] static std::shared_ptr<MarkdownBuffer> fromBytes(const QByteArray& bytes);

    [[nodiscard]] QString kind() const override { return QStringLiteral("markdown"); }
    [[nodiscard]] DocumentFormat format() const override { return DocumentFormat::markdown; }

    [[nodiscard]] TextController& textController() const { return *m_controller; }
    // The editor's current text (rawMarkdown).
    [[nodiscard]] const QString& text() const;
    [[nodiscard]] QString rawMarkdown() const { return text(); }
    [[nodiscard]] const QString& cleanText() const { return m_clean; }
    // Replaces the editor text, as typing would.
    void setText(const QString& text);
    // Takes the current text as saved (markClean without new bytes).
    void markSaved();
    // Puts the clean text back into the editor; nothing when they are equal.
    void revertToClean();
    // Takes the editor's current text as the clean text, then as EditableArtifact::markClean.
    void markClean(const std::optional<QByteArray>& newOriginalBytes = std::nullopt) override;

    [[nodiscard]] bool isManuscript() const { return m_manuscript; }
    // Whether the manuscript flag was stamped (by markManuscript) or is still unknown.
    [[nodiscard]] bool isManuscriptKnown() const { return m_manuscriptKnown; }
    // Stamps the flag; notifies only when what the buffer knows changes.
    void markManuscript(bool manuscript);

    // The UTF-8 bytes of the editor's current text.
    [[nodiscard]] QByteArray serialize() const override;

protected:
    void release() override;

private:
    void onTextChanged();

    std::unique_ptr<TextController> m_controller;
    QString m_clean;
    QString m_lastText;
    bool m_manuscript = false;
    bool m_manuscriptKnown = false;
};

// A chapter heading of a manuscript: a line "## " + title.
struct ManuscriptChapterHeading {
    // Trimmed, never empty.
    QString title;
    // Where the heading line's "## " begins, in UTF-16 code units.
    qsizetype offset = 0;

    friend bool operator==(const ManuscriptChapterHeading&,
                           const ManuscriptChapterHeading&) = default;
};

// The chapter headings of a manuscript, for the chapter rail.
class ManuscriptToc final {
public:
    // Every line "## " + at least one character whose trimmed rest is not empty, in text order.
    [[nodiscard]] static QList<ManuscriptChapterHeading> parse(const QString& text);

    ManuscriptToc() = delete;
};
