#pragma once

#include "state/attachment_intake.h"
#include "theme/box_decoration.h"
#include "widgets/composer/composer_inputs.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AttachmentStagingController;
class AttachmentTile;
class ChatSendButton;
class ComposerTextEdit;
class DecoratedTapSurface;
class QBoxLayout;
class QHBoxLayout;
class QScrollArea;
class TopBarIconButton;
class VoiceDictationController;
class VoiceDictationWaveform;

// What the two chat input bars share: a card holding the staged attachments, the growing text
// field, the attach button and one round action button.
//
// Sending hands the trimmed text and a copy of the staged attachments to the host's onSend and
// empties the field and the staging first, so a host that refuses the send can put both back.
// Nothing is sent while the host sets up a send, while a reply streams (the text stays in the
// field), while an upload runs or a duplicate waits for a decision; failed uploads block the
// send with a warning and keep everything.
//
// Control+V attaches the files or the image on the clipboard (up to ten staged files) and
// pastes the clipboard's text otherwise. The action button stops a streaming reply, starts and
// stops dictation into the field, or sends. Picked, pasted and dropped files all go through
// AttachmentIntake into the staging controller: the host's, or one the bar makes and owns when
// the host gave none. The text controller stays the host's.
class ChatInputBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = AttachmentIntake::kMaxFiles;

    // The platform's file picker: the paths chosen, empty when cancelled; may throw.
    struct FilePickRequest {
        QString caption;
        // Without a dot; empty: any file.
        QStringList extensions;
        bool multiple = true;
    };
    using FilePicker = std::function<QStringList(QWidget* parent, const FilePickRequest& request)>;

    ~ChatInputBar() override;

    [[nodiscard]] ComposerTextEdit* field() const { return m_field; }
    [[nodiscard]] ChatSendButton* actionButton() const { return m_action; }
    // Null when the host asked for no attach button.
    [[nodiscard]] TopBarIconButton* attachButton() const { return m_attach; }
    [[nodiscard]] VoiceDictationWaveform* waveform() const { return m_waveform; }
    [[nodiscard]] QString hint() const;
    [[nodiscard]] AttachmentStagingController* staging() const { return m_staging; }
    [[nodiscard]] bool ownsStaging() const { return m_ownsStaging; }
    [[nodiscard]] QList<AttachmentTile*> tiles() const;

    // The trimmed text is not empty, or something is staged.
    [[nodiscard]] bool hasSendableContent() const;
    // Something staged is pending, uploading or an unresolved duplicate.
    [[nodiscard]] bool hasActiveUploads() const;
    [[nodiscard]] bool canSend() const;

    // Another staging controller (null: one of the bar's own). An own one is deleted when
    // replaced; the host's stays.
    void setStaging(AttachmentStagingController* staging);

    // Sends as Enter does on the desktop bar; false when nothing was sent.
    bool send();
    // As Control+V: the clipboard's files, else its text. Nothing while disabled.
    QCoro::Task<void> paste();
    // Stages these files through the intake, all in one call.
    QCoro::Task<void> addLocalFiles(QList<AttachmentIntake::File> files);

    // Replace the platform's file picker and the upload (tests); empty restores the real one.
    static void setFilePicker(FilePicker picker);
    static void setUploadOperation(AttachmentIntake::Upload upload);

Q_SIGNALS:
    // The platform's file picker is about to open.
    void filePickerRequested();

protected:
    enum class Variant { desktop, homeStyle };

    ChatInputBar(Variant variant, const ComposerInputs& inputs, const QString& hint,
                 QWidget* parent);

    // The column inside the card, for the variants' own rows.
    [[nodiscard]] QBoxLayout* cardColumn() const { return m_column; }
    [[nodiscard]] const ComposerInputs& inputs() const { return m_inputs; }
    [[nodiscard]] int stagedCount() const;
    // "DesktopInputBar" or "HomeStyleInputBar": the tag of diagnostic lines.
    [[nodiscard]] QString logTag() const;
    // Toasts go out only while the bar is on screen.
    [[nodiscard]] bool isMounted() const;
    void showMaxFilesError();
    // Stages the files on the clipboard; false when it staged none. With `showEmptyMessage`, an
    // empty clipboard says "No image in the clipboard".
    QCoro::Task<bool> attachFromClipboard(bool showEmptyMessage);
    // The picked paths, empty when cancelled or failed (written as `failureLine` + the error).
    [[nodiscard]] QStringList pickFiles(const FilePickRequest& request, const QString& failureLine);
    [[nodiscard]] static AttachmentIntake::File fileFor(const QString& path);

    virtual void onAttachPressed();
    // Picks any files and stages them one after the other.
    QCoro::Task<void> openFilePicker();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeStaging(AttachmentStagingController* staging);
    void refreshAction();
    void refreshTiles();
    void onVoiceChanged();
    void pasteTextAtCursor();
    void handleAction();
    void openDuplicatePrompt(const Attachment& attachment);
    [[nodiscard]] BoxDecoration cardDecoration(const QWidget* context) const;

    ComposerInputs m_inputs;
    Variant m_variant;
    DecoratedTapSurface* m_card = nullptr;
    QBoxLayout* m_column = nullptr;
    QScrollArea* m_tileScroll = nullptr;
    QHBoxLayout* m_tileRow = nullptr;
    QHash<QString, AttachmentTile*> m_tiles;
    ComposerTextEdit* m_field = nullptr;
    VoiceDictationWaveform* m_waveform = nullptr;
    ChatSendButton* m_action = nullptr;
    TopBarIconButton* m_attach = nullptr;
    QPointer<AttachmentStagingController> m_staging;
    bool m_ownsStaging = false;
    VoiceDictationController* m_voice = nullptr;
    std::optional<QString> m_lastVoiceError;
};
