#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The shell's floating composer session. Stand-in: holds the draft and relays focus requests;
// the chat work gives it the composer's modes, attachments and sending.
class FloatingComposerSession final : public QObject {
    Q_OBJECT
public:
    explicit FloatingComposerSession(QObject* parent = nullptr);

    [[nodiscard]] const QString& draft() const { return m_draft; }
    // Replaces the draft and notifies, unless it is the same text.
    void setDraft(const QString& text);
    // Sets the draft to `seed` when given, then asks the composer to take the focus.
    void focus(const std::optional<QString>& seed = std::nullopt);

Q_SIGNALS:
    void changed();
    void focusRequested();

private:
    QString m_draft;
};
