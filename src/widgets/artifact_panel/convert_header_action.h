#pragma once

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

class FloatingComposerSession;
class MarkdownBuffer;
class QVBoxLayout;
struct ManuscriptChapterHeading;

enum class ConvertTarget { illustration, narration, slides };

// What the convert sheet chose: a target and a chapter title (none: the whole document).
struct ConvertSubmission {
    ConvertTarget target = ConvertTarget::illustration;
    std::optional<QString> chapter = {};
};
Q_DECLARE_METATYPE(ConvertSubmission)

// The body of the "Convert to…" sheet: the three targets as radio rows (Illustration first),
// then, for a document with chapters, the scope ("Whole document" or one chapter), "Cancel" and
// "Create".
class ConvertSheetBody final : public QWidget {
    Q_OBJECT
public:
    explicit ConvertSheetBody(QList<ManuscriptChapterHeading> chapters, QWidget* parent = nullptr);

    [[nodiscard]] ConvertTarget target() const { return m_target; }
    [[nodiscard]] const std::optional<QString>& chapter() const { return m_chapter; }
    [[nodiscard]] bool hasScope() const;
    void selectTarget(ConvertTarget target);
    void selectChapter(const std::optional<QString>& chapter);
    void pickChapter();
    // Closes the sheet with the choice.
    void submit();

private:
    void rebuild();

    QList<ManuscriptChapterHeading> m_chapters;
    ConvertTarget m_target = ConvertTarget::illustration;
    std::optional<QString> m_chapter;
    QVBoxLayout* m_targets;
    QWidget* m_scopeField = nullptr;
};

// The header's "Convert to…" action of a markdown document: asks the agent, through the chat
// attached to the shell's composer, to turn the document (or one chapter) into an illustration,
// a narration or slides, with the document's id and its fingerprint at the moment of sending.
// Enabled only with a document id, a conversation and an attached chat.
class ConvertHeaderAction final : public QWidget {
    Q_OBJECT
public:
    ConvertHeaderAction(FloatingComposerSession* composer, std::optional<QString> backendArtifactId,
                        std::optional<QString> conversationId,
                        std::shared_ptr<MarkdownBuffer> buffer,
                        std::function<QString()> fingerprint, double iconSize = 18,
                        QWidget* parent = nullptr);

    [[nodiscard]] bool isActionEnabled() const;
    [[nodiscard]] static QString composeInstruction(const ConvertSubmission& submission);
    // The sheet, then the turn.
    void open();
    // Sends the turn for a submission and shows its toast; true when the turn was sent.
    [[nodiscard]] QCoro::Task<bool> send(ConvertSubmission submission);

private:
    void rebuild();
    [[nodiscard]] QCoro::Task<void> runOpen();

    QPointer<FloatingComposerSession> m_composer;
    std::optional<QString> m_documentId;
    std::optional<QString> m_conversationId;
    std::shared_ptr<MarkdownBuffer> m_buffer;
    std::function<QString()> m_fingerprint;
    double m_iconSize;
    QWidget* m_button = nullptr;
};
