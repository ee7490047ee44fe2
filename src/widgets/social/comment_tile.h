#pragma once

#include "state/social/social_rules.h"
#include "utils/timestamp.h"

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
// while it is open. Stateless: every action is an intent for the list.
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
    };

    explicit CommentTile(Params params, QWidget* parent = nullptr);

    [[nodiscard]] ElegantTextField* replyField() const { return m_field; }

private:
    ElegantTextField* m_field = nullptr;
};
