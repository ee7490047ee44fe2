#pragma once

#include "models/attachment.h"
#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class PrimaryButton;
class QVBoxLayout;

// The file the user chose.
struct PickedFileHandle {
    QString fileName;
    std::optional<QString> filePath;
    qint64 size = 0;
};

// The inline card of a "file-upload" beat: one local file chosen through the platform picker
// (restricted to "acceptedFormats" when given), shown with its size. Continue uploads the file
// and commits {"fileId", "fileName", "size"}: the service gets the file itself, never a path on
// this machine. An upload that fails shows its message and keeps the file chosen.
class FileUploadCard final : public QWidget {
    Q_OBJECT
public:
    // Opens the picker (one file; extensions without a dot, empty for any) and gives the file
    // chosen, none when cancelled; throws when the picker cannot open.
    using FilePicker = std::function<std::optional<PickedFileHandle>(
        QWidget* parent, const QStringList& extensions)>;
    // Tests: another picker; an empty one restores the system dialog.
    static void setFilePicker(FilePicker picker);

    // Sends the staged file and gives back its record (the second argument reports progress in
    // percent); given by the host (an empty one fails the upload).
    using Upload = std::function<QCoro::Task<Attachment>(Attachment, std::function<void(int)>)>;

    static constexpr auto kPickerFailed = "Could not open the file picker. Try again.";

    FileUploadCard(SubstepDescriptor descriptor, SubstepCommit onCommit, Upload upload = {},
                   QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<PickedFileHandle>& picked() const { return m_picked; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] const QStringList& acceptedFormats() const { return m_formats; }
    [[nodiscard]] bool isUploading() const { return m_uploading; }
    [[nodiscard]] PrimaryButton* continueButton() const { return m_continue; }
    [[nodiscard]] QWidget* dropTarget() const { return m_drop; }

    void pickFile();
    void clearFile();
    void submit();

    // "1023 B", "1.0 KB", "5.0 MB".
    [[nodiscard]] static QString humanSize(qint64 bytes);

private:
    QCoro::Task<void> runUpload(PickedFileHandle file);
    void rebuild();

    SubstepCommit m_onCommit;
    Upload m_upload;
    std::optional<QString> m_question;
    QString m_rationale;
    QStringList m_formats;
    std::optional<PickedFileHandle> m_picked;
    std::optional<QString> m_error;
    bool m_picking = false;
    bool m_uploading = false;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_drop = nullptr;
    PrimaryButton* m_continue = nullptr;
};
