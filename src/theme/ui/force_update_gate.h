#pragma once

#include <QWidget>

// Wraps every page; blocks the app while a required update is pending. Placeholder: no update
// is ever required yet, so it only shows its child.
class ForceUpdateGate final : public QWidget {
    Q_OBJECT
public:
    explicit ForceUpdateGate(QWidget* child, QWidget* parent = nullptr);
};
