#pragma once

#include "models/json_object.h"

#include <QString>
#include <QWidget>

#include <optional>

// Wraps a dashboard tile and registers its module with the dashboard's ScreenContextRegistry
// while it exists: the id, the tile's title and summary, its metadata as envelope and an item
// count of its preview items plus the preview remainder. A changed id first unregisters the old
// one; an empty id registers nothing. Shows its child unchanged.
class ScreenContextScope final : public QWidget {
    Q_OBJECT
public:
    struct Tile {
        QString title;
        std::optional<QString> summary;
        JsonObject metadata;
        int previewItemCount = 0;
        int previewRemainder = 0;
    };

    // Takes ownership of `child`.
    ScreenContextScope(Tile tile, QString moduleId, QWidget* child, QWidget* parent = nullptr);
    ~ScreenContextScope() override;

    void setInputs(Tile tile, QString moduleId);
    [[nodiscard]] const QString& moduleId() const { return m_moduleId; }

private:
    void registerModule();

    Tile m_tile;
    QString m_moduleId;
};
