#include "state/goals/goal_library_controller.h"

#include "models/json_object.h"
#include "models/screen_snapshot_module.h"
#include "utils/timestamp.h"

#include <QStringList>

#include <nlohmann/json.hpp>

GoalLibraryController::GoalLibraryController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_service(std::move(inputs.service))
{
}

GoalLibraryController::~GoalLibraryController() = default;

QCoro::Task<void> GoalLibraryController::load(bool silent)
{
    if (!silent) {
        m_loading = true;
        m_error.reset();
        Q_EMIT changed();
    }
    const GoalService service = m_service;
    auto loading = m_load.run([service] { return service.listGoalLibrary(); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = QStringLiteral("Could not load the goal library. Tap to retry.");
    } else {
        m_entries = std::move(outcome.value());
        m_error.reset();
    }
    Q_EMIT changed();
}

QString GoalLibraryController::metaLine(const GoalLibraryEntry& entry)
{
    QStringList parts;
    for (const QString& part : {entry.metricLabel().trimmed(), entry.targetHint().trimmed()}) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts.join(QStringLiteral(" · "));
}

QString GoalLibraryController::seedText(const GoalLibraryEntry& entry)
{
    return QStringLiteral("I'd like to add a goal — ") + entry.intent().trimmed() + u' ';
}

ScreenSnapshot GoalLibraryController::snapshot(const GoalLibraryEntry& entry,
                                               std::optional<ScreenIntent> intent,
                                               std::optional<QString> targetEntityId)
{
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["tag"] = entry.tag().toStdString();
    envelope["intent"] = entry.intent().toStdString();
    ScreenSnapshotModule module(ScreenSnapshotModule::Fields{
        .moduleId = QStringLiteral("goal_library.entry"),
        .title = entry.title(),
        .itemCount = 1,
        .summary = entry.summary(),
        .envelope = JsonObject(std::move(envelope)),
    });
    return ScreenSnapshot(ScreenSnapshot::Fields{
        .source = QStringLiteral("goals.list"),
        .capturedAt = Timestamp::nowUtc().toIso8601(),
        .modules = {std::move(module)},
        .intent = intent,
        .targetEntityId = std::move(targetEntityId),
    });
}
