#pragma once

#include "models/message.h"
#include "state/chat/chat_card_actions.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

class ComposerTextEdit;
class MessageHoverActions;
class PrimaryButton;
class QKeyEvent;
class TextActionButton;
class TextController;

// The user's own sent message: the ready-made bubble with a row of actions under it on hover
// (copy, edit, time), and, while editing, an inline editor in its place whose "Send" cuts the
// conversation at this message and resends the new text as a new turn.
//
// Edit is offered only while canEdit() holds; it is asked again on every change of the chat, and
// a message the service has not confirmed yet (a "temp-" id) is never editable.
// The editing state and the text being edited survive those changes and new copies of the
// message. Enter sends, Shift+Enter starts a new line, Escape cancels. A failed edit leaves the
// editor open with the user's text (the chat shows the error); a successful one closes it.
class EditableUserMessageBubble final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kEditorMinWidth = 220;
    static constexpr double kEditorMaxWidth = 480;
    static constexpr double kSendHeight = 34;

    // Takes ownership of `bubble`. Without a chat nothing can be edited.
    EditableUserMessageBubble(Message message, ChatCardActions chat, std::function<bool()> canEdit,
                              QWidget* bubble, QString timeLabel, QWidget* parent = nullptr);
    ~EditableUserMessageBubble() override;

    // Same id, new copy (the chat replaces messages with copies). While not editing a new
    // content becomes the editor's starting text; while editing the user's text is kept.
    void setMessage(Message message);
    [[nodiscard]] const Message& message() const { return m_message; }

    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    // Whether the actions row holds the edit button now.
    [[nodiscard]] bool offersEdit() const { return m_offersEdit; }
    [[nodiscard]] MessageHoverActions* hoverView() const { return m_hover; }
    // Null until the first edit.
    [[nodiscard]] TextController* controller() const { return m_controller; }
    [[nodiscard]] ComposerTextEdit* editorField() const { return m_field; }
    [[nodiscard]] QWidget* editor() const { return m_editor; }

    // The edit action: opens the editor on the message's content and focuses it.
    void startEdit();
    // Closes the editor, not while the edit is being sent.
    void cancelEdit();
    // Sends the trimmed text; nothing for a blank text or while a send is running.
    QCoro::Task<void> submit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool computeOffersEdit() const;
    [[nodiscard]] bool handleKeyEvent(QKeyEvent* event);
    void refreshActions(bool force);
    [[nodiscard]] QWidget* buildActions();
    [[nodiscard]] QWidget* buildEditor();
    void setEditing(bool editing);
    void setSubmitting(bool submitting);
    void submitDetached();

    Message m_message;
    ChatCardActions m_chat;
    std::function<bool()> m_canEdit;
    QString m_timeLabel;
    MessageHoverActions* m_hover = nullptr;
    QWidget* m_editor = nullptr;
    ComposerTextEdit* m_field = nullptr;
    TextActionButton* m_cancel = nullptr;
    PrimaryButton* m_send = nullptr;
    TextController* m_controller = nullptr;
    bool m_editing = false;
    bool m_submitting = false;
    bool m_offersEdit = false;
    // The content the actions row was built for.
    QString m_actionsContent;
};
