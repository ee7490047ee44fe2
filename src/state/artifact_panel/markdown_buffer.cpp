#include "state/artifact_panel/markdown_buffer.h"

#include "utils/text_controller.h"

#include <QRegularExpression>

MarkdownBuffer::MarkdownBuffer(QString text, QObject* parent)
    : EditableArtifact(parent)
    , m_controller(std::make_unique<TextController>(text))
    , m_clean(std::move(text))
{
    // The first notice of the controller compares against the text as built, so that a notice
    // that changes nothing (a move of the cursor) tells nobody.
    m_lastText = m_clean;
    connect(m_controller.get(), &TextController::textChanged, this, &MarkdownBuffer::onTextChanged);
}

MarkdownBuffer::~MarkdownBuffer() = default;

std::shared_ptr<MarkdownBuffer> MarkdownBuffer::fromBytes(const QByteArray& bytes)
{
    auto buffer = std::make_shared<MarkdownBuffer>(QString::fromUtf8(bytes));
    buffer->setOriginalBytes(bytes);
    return buffer;
}

const QString& MarkdownBuffer::text() const
{
    return m_controller->text();
}

void MarkdownBuffer::setText(const QString& text)
{
    m_controller->setText(text);
}

void MarkdownBuffer::markSaved()
{
    markClean();
}

void MarkdownBuffer::revertToClean()
{
    if (text() == m_clean) {
        return;
    }
    // The text notice clears the dirty flag.
    m_controller->setText(m_clean);
}

void MarkdownBuffer::markClean(const std::optional<QByteArray>& newOriginalBytes)
{
    m_clean = text();
    EditableArtifact::markClean(newOriginalBytes);
}

void MarkdownBuffer::markManuscript(bool manuscript)
{
    if (manuscript == m_manuscript && m_manuscriptKnown) {
        return;
    }
    const bool changed = manuscript != m_manuscript;
    m_manuscript = manuscript;
    m_manuscriptKnown = true;
    if (changed) {
        notify();
    }
}

QByteArray MarkdownBuffer::serialize() const
{
    return text().toUtf8();
}

void MarkdownBuffer::release()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

void MarkdownBuffer::onTextChanged()
{
    const QString& current = text();
    if (current == m_lastText) {
        return;
    }
    m_lastText = current;
    const bool differs = current != m_clean;
    if (differs && !isDirty()) {
        markDirty();
    } else if (!differs && isDirty()) {
        EditableArtifact::markClean();
    } else {
        notify();
    }
}

QList<ManuscriptChapterHeading> ManuscriptToc::parse(const QString& text)
{
    static const QRegularExpression headingPattern(QStringLiteral("^## (.+)$"),
                                                   QRegularExpression::MultilineOption);
    QList<ManuscriptChapterHeading> headings;
    QRegularExpressionMatchIterator it = headingPattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString title = match.captured(1).trimmed();
        if (!title.isEmpty()) {
            headings.append({title, match.capturedStart(0)});
        }
    }
    return headings;
}
