#pragma once

#include "models/strategize_records.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"

#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

// The status word of a goal of the strategize step and the tone of its chip.
namespace GoalStatusWords {
// "Locked in", "Skipped", "Planning with you" or "Ready to plan".
[[nodiscard]] QString word(const StrategizeGoalEntry& goal);
[[nodiscard]] ElegantTone tone(const StrategizeGoalEntry& goal);
} // namespace GoalStatusWords

// One round dot per goal (the service's view of it), in a row that scrolls sideways; tapping a
// dot reports its index. Stateless: the page builds it again after each change.
class GoalDotsRow final : public QScrollArea {
    Q_OBJECT
public:
    GoalDotsRow(const QList<StrategizeGoalEntry>& goals, int activeIndex,
                std::function<void(int index)> onTap, QWidget* parent = nullptr);

    [[nodiscard]] QList<QWidget*> dots() const { return m_dots; }

private:
    QList<QWidget*> m_dots;
};

// The active goal: the vigilance mark, its name, the status chip and, while it is open,
// "Skip for now".
class ActiveGoalLabel final : public QWidget {
    Q_OBJECT
public:
    ActiveGoalLabel(const StrategizeGoalEntry& goal, std::function<void()> onSkip,
                    QWidget* parent = nullptr);
};
