#include "services/artifact_panel/markdown_buffer.h"

MarkdownBuffer::MarkdownBuffer(QString text, QObject* parent)
    : EditableArtifact(parent)
    , m_text(text)
    , m_clean(std::move(text))
{
}

void MarkdownBuffer::setText(const QString& text)
{
    m_text = text;
    setDirty(m_text != m_clean);
}

void MarkdownBuffer::markSaved()
{
    m_clean = m_text;
    markClean();
}

void MarkdownBuffer::revertToClean()
{
    if (m_text == m_clean) {
        return;
    }
    m_text = m_clean;
    setDirty(false);
}

QByteArray MarkdownBuffer::serialize() const
{
    return m_text.toUtf8();
}
