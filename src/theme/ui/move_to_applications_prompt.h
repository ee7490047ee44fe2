#pragma once

#include <QWidget>

// Wraps every page; would offer to move the app into the applications folder. Placeholder: this
// platform has no such folder, so it only shows its child.
class MoveToApplicationsPrompt final : public QWidget {
    Q_OBJECT
public:
    explicit MoveToApplicationsPrompt(QWidget* child, QWidget* parent = nullptr);
};
