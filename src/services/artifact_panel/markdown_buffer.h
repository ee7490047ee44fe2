#pragma once

#include "services/artifact_panel/editable_artifact.h"

#include <QString>

// The editable text of a markdown document: the editor's text and the text as last saved (or
// as opened). Dirty while the two differ; every edit notifies.
class MarkdownBuffer final : public EditableArtifact {
    Q_OBJECT
public:
    explicit MarkdownBuffer(QString text = {}, QObject* parent = nullptr);

    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] const QString& cleanText() const { return m_clean; }
    // Replaces the editor text and notifies (also when it is unchanged).
    void setText(const QString& text);
    // Takes the current text as saved.
    void markSaved();
    // Puts the editor text back to the clean text; nothing when they are equal.
    void revertToClean();
    [[nodiscard]] QByteArray serialize() const override;

private:
    QString m_text;
    QString m_clean;
};
