#pragma once

#include <QObject>

// The shell's floating composer. Placeholder: starts with an empty draft until the chat work lands.
class FloatingComposerSession final : public QObject {
    Q_OBJECT
public:
    explicit FloatingComposerSession(QObject* parent = nullptr);

Q_SIGNALS:
    void changed();
};
