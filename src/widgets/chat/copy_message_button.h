#pragma once

#include "widgets/chat/message_icon_button.h"

#include <QString>
#include <QTimer>

// Copies a message's text to the clipboard, then shows a check and "Copied" (instead of the
// copy icon and "Copy message") for 1.5 s after the latest press.
class CopyMessageButton final : public MessageIconButton {
    Q_OBJECT
public:
    static constexpr int kCopiedMs = 1500;

    explicit CopyMessageButton(QString text, QWidget* parent = nullptr);
    ~CopyMessageButton() override;

    [[nodiscard]] bool isCopied() const { return m_copied; }
    void copy();

private:
    void setCopied(bool copied);

    QString m_text;
    bool m_copied = false;
    QTimer m_reset;
};
