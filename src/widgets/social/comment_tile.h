#pragma once

#include "state/social/social_rules.h"
#include "utils/timestamp.h"

#include <QStaticText>
#include <QString>
#include <QWidget>

#include <functional>

class ElegantTextField;

// The reply being written under a comment. Held by the list, not the tile: a tile is rebuilt
// whenever it scrolls back into view, and "Cancel" keeps the draft for the next "Reply".
struct CommentDraft {
    bool open = false;
    bool sending = false;
    QString text;
};

// One comment: the author's letter, the author and the age, the text (italic and muted when
// hidden), the like count, "Reply"/"Cancel", "Hide"/"Unhide" and "Delete", and the reply field
// while it is open. The letter and the texts are painted (a list shows hundreds of these); the
// actions and the field are controls. Stateless: every action is an intent for the list.
class CommentTile final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        SocialRules::CommentView comment;
        // A Facebook reply: indented, no reply of its own.
        bool nested = false;
        // Empty: no "Reply" (a nested reply).
        std::function<void()> onToggleReply;
        // Empty: no "Hide" and no "Delete" (a reply just sent has no id of the platform yet).
        std::function<void()> onHide;
        std::function<void()> onDelete;
        std::function<void(const QString& text)> onDraftEdited;
        std::function<void()> onSend;
        CommentDraft draft;
        Timestamp now;
        // Space before the tile (the list's inset) and after it (the gap to the next post).
        double inset = 0;
        double gapBelow = 0;
    };

    explicit CommentTile(Params params, QWidget* parent = nullptr);

    [[nodiscard]] ElegantTextField* replyField() const { return m_field; }
    [[nodiscard]] const SocialRules::CommentView& comment() const { return m_params.comment; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Metrics {
        double left = 0;
        double textTop = 0;
        double textHeight = 0;
        double actionsTop = 0;
        double fieldTop = 0;
        double height = 0;
    };
    [[nodiscard]] Metrics metricsFor(int width) const;
    [[nodiscard]] QRectF textBox(int width) const;

    Params m_params;
    // The text laid out once per width (hundreds of tiles repaint while a list scrolls).
    mutable QStaticText m_text;
    mutable int m_metricsWidth = -1;
    mutable double m_metricsZoom = 0;
    mutable Metrics m_metrics;
    QString m_age;
    QList<QWidget*> m_actions;
    QWidget* m_reply = nullptr;
    ElegantTextField* m_field = nullptr;
};
