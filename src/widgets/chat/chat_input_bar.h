#pragma once

#include "widgets/composer/composer_inputs.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AttachmentStagingController;
class ChatSendButton;
class ComposerTextEdit;
class DecoratedTapSurface;
class QBoxLayout;
class TopBarIconButton;

// What the two chat input bars share: a card holding the growing text field, the attach button
// and one round action button (send; "Stop" while a reply streams; the microphone while the
// field is empty and the host gave a voice callback). Enter sends the trimmed-nonblank text
// with the staged attachments; the host reads and clears the text. While loading or disabled
// nothing is sent.
//
// The staging controller is the host's, or one the bar makes and owns when the host gave none.
// The text controller stays the host's: on destruction the bar only stops listening to it.
class ChatInputBar : public QWidget {
    Q_OBJECT
public:
    ~ChatInputBar() override;

    [[nodiscard]] ComposerTextEdit* field() const { return m_field; }
    [[nodiscard]] ChatSendButton* actionButton() const { return m_action; }
    // Null when the host asked for no attach button.
    [[nodiscard]] TopBarIconButton* attachButton() const { return m_attach; }
    [[nodiscard]] QString hint() const;
    [[nodiscard]] AttachmentStagingController* staging() const { return m_staging; }
    [[nodiscard]] bool ownsStaging() const { return m_ownsStaging; }

    // Sends as Enter does; false when nothing was sent.
    bool send();

Q_SIGNALS:
    // The attach button asked for the platform's file picker.
    void filePickerRequested();

protected:
    enum class Variant { desktop, homeStyle };

    ChatInputBar(Variant variant, const ComposerInputs& inputs, const QString& hint,
                 QWidget* parent);

    // The column inside the card, for the variants' own rows.
    [[nodiscard]] QBoxLayout* cardColumn() const { return m_column; }
    [[nodiscard]] const ComposerInputs& inputs() const { return m_inputs; }
    virtual void onAttachPressed();
    void openFilePicker();

private:
    void refreshAction();

    ComposerInputs m_inputs;
    Variant m_variant;
    DecoratedTapSurface* m_card = nullptr;
    QBoxLayout* m_column = nullptr;
    ComposerTextEdit* m_field = nullptr;
    ChatSendButton* m_action = nullptr;
    TopBarIconButton* m_attach = nullptr;
    QPointer<AttachmentStagingController> m_staging;
    bool m_ownsStaging = false;
};
