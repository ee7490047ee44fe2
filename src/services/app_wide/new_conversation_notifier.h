#pragma once

#include <QObject>
#include <QString>

#include <optional>

// Holds the latest conversation id that a reply stream named; the shell's side bar listens to it
// and refreshes its conversation list. Process-wide (ChatService::newConversationNotifier()),
// UI thread only.
class NewConversationNotifier final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] const std::optional<QString>& value() const { return m_value; }
    // Emits changed() on every call, also with the same id: a stream naming the open
    // conversation again is still news to the side bar.
    void setValue(const QString& conversationId);

Q_SIGNALS:
    void changed(const QString& conversationId);

private:
    std::optional<QString> m_value;
};
