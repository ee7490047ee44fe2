#pragma once

#include <QString>

#include <optional>

// Why a setup session is opened.
enum class SetupOriginHint { newSession, restrategize, edit, dashboardTyped };

// "new", "restrategize", "edit", "dashboard-typed".
[[nodiscard]] QString setupOriginHintWire(SetupOriginHint hint);
// The hint whose wire word equals word exactly (case counts); nothing otherwise.
[[nodiscard]] std::optional<SetupOriginHint> setupOriginHintFromWire(const QString& word);
