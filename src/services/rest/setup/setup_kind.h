#pragma once

#include <QString>

// What a setup session authors with the assistant.
enum class SetupKind { strategy, goal, mandate, routine, subject, playbook };

// The wire word: "strategy", "goal", "mandate", "routine", "subject", "playbook".
[[nodiscard]] QString setupKindWire(SetupKind kind);
