#pragma once

#include "models/attachment.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

// The floating composer of the shell: a one-line question field and its send button along the
// bottom of the shell's page. Sending hands the text and the staged attachments (none yet) to
// the ask callback and empties the field.
class FloatingComposerHost final : public QWidget {
    Q_OBJECT
public:
    using AskCallback =
        std::function<void(const QString& text, const QList<Attachment>& attachments)>;

    explicit FloatingComposerHost(AskCallback onAsk, QWidget* parent = nullptr);

    // As the send button: an empty or blank text sends nothing.
    void submit(const QString& text, const QList<Attachment>& attachments = {});

    [[nodiscard]] QLineEdit* field() const { return m_field; }
    [[nodiscard]] QPushButton* sendButton() const { return m_send; }

private:
    AskCallback m_onAsk;
    QLineEdit* m_field;
    QPushButton* m_send;
};
