#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QWidget>

#include <functional>

class StyledTextLabel;

// One piece of a task's metadata ("Due 05 Mar", "No deadline"): an icon of 12 and the label at
// 12 in one colour, bold when emphasized; the colour is read at paint time, so it follows the
// theme. Takes no input.
class TaskMetaIconLabel final : public QWidget {
    Q_OBJECT
public:
    using Colour = std::function<QColor(const QWidget*)>;

    TaskMetaIconLabel(const AppIcon& icon, const QString& label, Colour color, bool emphasized,
                      QWidget* parent = nullptr);

    [[nodiscard]] QString label() const;
    [[nodiscard]] bool isEmphasized() const { return m_emphasized; }

private:
    StyledTextLabel* m_label = nullptr;
    bool m_emphasized;
};

// The "·" between pieces of task metadata.
class TaskMetaSeparator final : public QWidget {
    Q_OBJECT
public:
    explicit TaskMetaSeparator(QWidget* parent = nullptr);
};
