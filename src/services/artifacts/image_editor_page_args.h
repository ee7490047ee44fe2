#pragma once

#include <QString>

#include <optional>

// The extra of the image editor's route "/documents/image/" + id + "/editor": the stored image
// to edit and where its new versions belong.
struct ImageEditorPageArgs {
    QString documentId;
    QString imageUrl;
    QString fileName;
    std::optional<QString> conversationId = {};
};
