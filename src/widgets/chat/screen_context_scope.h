#pragma once

#include "models/home_widget.h"

#include <QString>
#include <QWidget>

class ScreenSnapshotModule;

// Wraps a dashboard tile and keeps its module in the dashboard's ScreenContextRegistry exactly
// while it exists, replaced on every setInputs(): the id, the tile's title, its summary line, a
// copy of its metadata as envelope and an item count of its preview items plus the preview
// remainder. A changed id first unregisters the old one; an empty id registers nothing. Shows
// its child unchanged.
class ScreenContextScope final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `child`.
    ScreenContextScope(HomeWidget tile, QString moduleId, QWidget* child,
                       QWidget* parent = nullptr);
    ~ScreenContextScope() override;

    void setInputs(HomeWidget tile, QString moduleId);
    [[nodiscard]] const QString& moduleId() const { return m_moduleId; }

    // The module registered for `tile` under `moduleId`.
    [[nodiscard]] static ScreenSnapshotModule moduleFor(const HomeWidget& tile,
                                                        const QString& moduleId);

private:
    void registerModule();

    HomeWidget m_tile;
    QString m_moduleId;
};
