#include "app/save_file_dialog_hook.h"

#include "services/artifacts/artifact_io.h"
#include "utils/shared_result.h"

#include <QFileDialog>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

void SaveFileDialogHook::install(QWidget* parent)
{
    const QPointer<QWidget> owner(parent);
    ArtifactIO::setSaveFileDialog([owner](ArtifactIO::SaveFileRequest request) {
        return choose(owner, request.title, request.suggestedName, request.extension);
    });
}

QCoro::Task<std::optional<QString>> SaveFileDialogHook::choose(QPointer<QWidget> parent,
                                                               QString title, QString suggestedName,
                                                               QString extension)
{
    QWidget* window = parent ? parent->window() : nullptr;
    auto* dialog = new QFileDialog(window, title);
    dialog->setObjectName(QStringLiteral("SaveFileDialog"));
    dialog->setAccessibleName(title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    if (!extension.isEmpty()) {
        dialog->setNameFilter(QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension));
        dialog->setDefaultSuffix(extension);
    }
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(suggestedName);

    SharedResult<std::optional<QString>> result;
    QObject::connect(
        dialog, &QFileDialog::finished, dialog, [dialog, result, extension](int code) mutable {
            std::optional<QString> chosen;
            const QStringList files = dialog->selectedFiles();
            if (code == QDialog::Accepted && !files.isEmpty() && !files.first().isEmpty()) {
                QString path = files.first();
                if (!extension.isEmpty() && !path.endsWith(u'.' + extension, Qt::CaseInsensitive)) {
                    path += u'.' + extension;
                }
                chosen = path;
            }
            result.complete(chosen);
            dialog->deleteLater();
        });
    // The window may close with the dialog open: the dialog goes with it.
    QObject::connect(dialog, &QObject::destroyed,
                     [result]() mutable { result.complete(std::nullopt); });
    dialog->open();
    std::optional<QString> chosen = co_await result.wait();
    co_return chosen;
}
