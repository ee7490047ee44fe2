#pragma once

#include "models/interaction_preset.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLineEdit;

// The mode a chat host runs in: the general assistant, or one named conversation.
enum class ChatContext { general, conversation };

// The conversation host control, in its least form: an empty conversation, up to three
// suggestion chips and a composer. Sending (Enter, or choosing a chip) shows the message as the
// user's turn and emits messageSent(); no reply is produced here yet.
class ChatWidget final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        ChatContext context = ChatContext::general;
        std::optional<QString> conversationId = {};
        QString composerHint = {};
        QList<InteractionPreset> presets = {};
        bool autofocusComposer = false;
    };

    explicit ChatWidget(Options options, QWidget* parent = nullptr);

    [[nodiscard]] const Options& options() const { return m_options; }
    [[nodiscard]] QLineEdit* composer() const { return m_composer; }
    [[nodiscard]] QList<QWidget*> presetChips() const { return m_chips; }
    [[nodiscard]] QStringList sentMessages() const { return m_sent; }

Q_SIGNALS:
    void messageSent(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void send(const QString& text);
    void restyle();

    Options m_options;
    QBoxLayout* m_turns = nullptr;
    QLineEdit* m_composer = nullptr;
    QList<QWidget*> m_chips;
    QStringList m_sent;
    bool m_focused = false;
};
