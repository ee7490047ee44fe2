#pragma once

#include "pages/landing/mobile_home_test_support.h"
#include "support/fake_service.h"

#include "models/session_context.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/media/media_preview_player.h"

#include <QByteArray>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>

// The dashboard stream and cards as the home page's tests script them.
namespace DashboardTest {

// A "module-update" of `module` with this card metadata (and `summary` as the subtitle).
inline QByteArray update(const char* module, const char* title,
                         const nlohmann::ordered_json& metadata, const char* shapeId = nullptr,
                         const char* summary = nullptr)
{
    nlohmann::ordered_json data{{"title", title}, {"metadata", metadata}};
    if (summary) {
        data["summary"] = summary;
    }
    nlohmann::ordered_json event{
        {"module", module}, {"data", data}, {"hash", "h1"}, {"computedAt", "2024-01-01T00:00:00Z"}};
    if (shapeId) {
        event["shapeId"] = shapeId;
    }
    return MobileHomeTest::event("module-update", event);
}

// Metadata with `rows` preview rows (ids "<prefix>-1" ...).
inline nlohmann::ordered_json rows(int count, const char* prefix = "row")
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 1; i <= count; ++i) {
        items.push_back({{"id", std::string(prefix) + "-" + std::to_string(i)},
                         {"title", "Item " + std::to_string(i)}});
    }
    return {{"previewItems", items}, {"supportedSizes", {"small", "medium", "large"}}};
}

// The session of a user in their own workspace: every permission.
inline std::optional<SessionContext> ownerSession()
{
    SessionContext::Fields owner;
    owner.hasOwnWorkspace = true;
    return SessionContext(owner);
}

// An orchestrator with its cache in memory and an echoing provider per module, in this order.
inline std::unique_ptr<WidgetOrchestrator> orchestratorFor(const QStringList& modules)
{
    auto orchestrator = std::make_unique<WidgetOrchestrator>(
        std::make_unique<WidgetCacheService>(WidgetCacheService::Storage::memoryOnly));
    int priority = 1000;
    for (const QString& module : modules) {
        orchestrator->registerProvider(
            std::make_shared<MobileHomeTest::EchoCardProvider>(module, priority--));
    }
    return orchestrator;
}

// A player that plays nothing and reports what it was asked.
class FakePlayer final : public MediaPreviewPlayer {
public:
    explicit FakePlayer(QString source)
        : source(std::move(source))
    {
    }
    [[nodiscard]] bool isReady() const override { return true; }
    [[nodiscard]] bool isPlaying() const override { return playing; }
    [[nodiscard]] qint64 positionMs() const override { return position; }
    [[nodiscard]] qint64 durationMs() const override { return duration; }
    void play() override
    {
        playing = true;
        Q_EMIT stateChanged();
    }
    void pause() override
    {
        playing = false;
        Q_EMIT stateChanged();
    }
    void seek(qint64 ms) override { position = ms; }
    void setSpeed(double) override {}
    void setVolume(double) override {}
    void setClip(qint64, qint64) override {}

    QString source;
    bool playing = false;
    qint64 position = 0;
    qint64 duration = 0;
};

} // namespace DashboardTest
