#pragma once

#include <QObject>

// Builds the snapshot of the page in view for a chat turn. Placeholder: no page registers a builder yet.
class ActiveScreenContext final : public QObject {
    Q_OBJECT
public:
    explicit ActiveScreenContext(QObject* parent = nullptr);

Q_SIGNALS:
    void changed();
};
