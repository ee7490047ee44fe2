#pragma once

#include "models/json_object.h"

#include <QWidget>

// The post a quoted post replies to: "Replying to @handle" (when there is an author) over the
// trimmed text, at most three lines, in a muted warm box. A context without text shows nothing
// (hasContent() false, zero height).
class ReplyContextBlock final : public QWidget {
    Q_OBJECT
public:
    explicit ReplyContextBlock(const JsonObject& context, QWidget* parent = nullptr);

    [[nodiscard]] bool hasContent() const { return m_hasContent; }
    // "Replying to @ann", or empty without an author.
    [[nodiscard]] QString replyingToText() const { return m_replyingTo; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hasContent = false;
    QString m_replyingTo;
};
