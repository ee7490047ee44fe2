#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

// The platform's save-file dialog for exports and local copies (ArtifactIO's hook), modal to
// the window of the control given. The chosen name always ends in the request's extension.
class SaveFileDialogHook final {
public:
    SaveFileDialogHook() = delete;

    static void install(QWidget* parent);

    // Opens the dialog in the user's documents folder with the suggested name; gives the
    // chosen path, or none when the user cancels or the window goes away first.
    // `extension` is given without a dot; empty allows any name.
    [[nodiscard]] static QCoro::Task<std::optional<QString>>
    choose(QPointer<QWidget> parent, QString title, QString suggestedName, QString extension);
};
