#pragma once

#include "models/reasoning_digest.h"
#include "models/thinking_step.h"

#include <QList>
#include <QWidget>

class QPlainTextEdit;

// The expandable detail of one tool step: "Request" and "Result" digests (selectable
// monospace, in boxes at most 90 high that scroll), "Took …", and one line per source the step
// went through, in a muted rounded box 6 below the row. A step with nothing to show makes an
// empty, zero-height block (hasContent() false).
class ReasoningDigestBlock final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxLineBoxHeight = 90;

    ReasoningDigestBlock(bool settled, const ThinkingStep& step, QWidget* parent = nullptr);

    [[nodiscard]] bool hasContent() const { return !m_digest.isEmpty(); }
    [[nodiscard]] const ReasoningDigest::Digest& digest() const { return m_digest; }
    // The text boxes of the digest lines, in order.
    [[nodiscard]] const QList<QPlainTextEdit*>& lineBoxes() const { return m_boxes; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The digest texts take the theme's body colour (a text box keeps the palette's otherwise).
    void refreshColours();

    ReasoningDigest::Digest m_digest;
    QList<QPlainTextEdit*> m_boxes;
};
