#pragma once

#include "models/subject.h"

#include <QWidget>

#include <functional>
#include <optional>

// The scope choice as compact rows for a sheet: "Everything you run", the subjects by name, a
// divider and "+ Add another …". Takes only the height it needs; rows stretch to its width.
// Holds no state: the owner builds it anew with fresh subjects and the current id.
class ScopeSwitcherRows final : public QWidget {
    Q_OBJECT
public:
    ScopeSwitcherRows(const QList<Subject>& subjects, const std::optional<QString>& currentId,
                      std::function<void()> onEverything,
                      std::function<void(const Subject&)> onSubject,
                      std::function<void()> onAddAnother, QWidget* parent = nullptr);
};
