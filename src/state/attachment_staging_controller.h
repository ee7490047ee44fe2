#pragma once

#include <QObject>

// Files staged for the next chat turn. Placeholder: starts with none until the chat work lands.
class AttachmentStagingController final : public QObject {
    Q_OBJECT
public:
    explicit AttachmentStagingController(QObject* parent = nullptr);

Q_SIGNALS:
    void changed();
};
