#pragma once

#include <QObject>

// The artifact side panel. Placeholder: the panel starts closed; opening and editing documents arrive with the artifact work.
class ArtifactPanelController final : public QObject {
    Q_OBJECT
public:
    explicit ArtifactPanelController(QObject* parent = nullptr);

Q_SIGNALS:
    void changed();
};
