#pragma once

#include "support/fake_service.h"

#include "app/router/builders/dashboard_builders.h"
#include "models/home_widget.h"
#include "models/user.h"
#include "state/media/media_preview_player.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/dashboard_controller.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard/widget_provider.h"
#include "state/router_state.h"
#include "state/widget_providers/module_widget_provider.h"
#include "utils/json_read.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

// The dashboard stream as the home tests script it.
namespace MobileHomeTest {

inline QByteArray event(const char* name, const nlohmann::ordered_json& data)
{
    return QByteArray("event: ") + name + "\ndata: " + QByteArray::fromStdString(data.dump()) +
           "\n\n";
}

// A "module-update" of `module` whose card is titled `title`, with the summary as its one
// preview row, so that the card has something to render.
inline QByteArray moduleUpdate(const char* module, const char* title, const char* shapeId = nullptr,
                               const char* hash = "h1", bool resync = false,
                               const char* summary = nullptr)
{
    const std::string text = summary ? std::string(summary) : std::string("Summary of ") + title;
    nlohmann::ordered_json update{
        {"module", module},
        {"data",
         {{"title", title},
          {"summary", text},
          {"metadata",
           {{"supportsResync", resync},
            {"previewItems",
             nlohmann::ordered_json::array({{{"id", "row-1"}, {"title", text}}})}}}}},
        {"hash", hash},
        {"computedAt", "2024-01-01T00:00:00Z"}};
    if (shapeId) {
        update["shapeId"] = shapeId;
    }
    return event("module-update", update);
}

// The stream's reply: `events`, then "complete".
inline FakeService::Reply streamOf(const QByteArray& events)
{
    return FakeService::Reply::bytes(events + "event: complete\ndata: {}\n\n", 200,
                                     "text/event-stream");
}

// The card of `moduleId` as the home tests script it: "title" (else the module id), "summary"
// as the subtitle, "actionRoute", and the "metadata" object.
inline HomeWidget echoCard(const QString& moduleId, const nlohmann::ordered_json& data)
{
    HomeWidget::Fields fields;
    fields.id = moduleId;
    const auto title = JsonRead::lenientText(data, "title");
    fields.title = title && !title->trimmed().isEmpty() ? *title : moduleId;
    fields.subtitle = JsonRead::lenientText(data, "summary");
    fields.actionRoute = JsonRead::lenientText(data, "actionRoute");
    fields.metadata = JsonRead::lenientObjectCopy(data, "metadata");
    fields.createdAt = Timestamp::now();
    return HomeWidget(std::move(fields));
}

// A provider of the home tests: one echoCard of its module's data.
class EchoCardProvider final : public WidgetProvider {
public:
    explicit EchoCardProvider(QString moduleId, int priority)
        : m_moduleId(std::move(moduleId))
        , m_priority(priority)
    {
    }
    [[nodiscard]] QString moduleId() const override { return m_moduleId; }
    [[nodiscard]] int priority() const override { return m_priority; }
    QCoro::Task<bool> hasWidgets(ModuleData data) override { co_return data != nullptr; }
    QCoro::Task<QList<HomeWidget>> getWidgets(ModuleData data) override
    {
        co_return data ? QList<HomeWidget>{echoCard(m_moduleId, *data)} : QList<HomeWidget>();
    }
    QCoro::Task<void> onWidgetTapped(QString) override { co_return; }
    QCoro::Task<void> onWidgetDismissed(QString) override { co_return; }

private:
    QString m_moduleId;
    int m_priority;
};

// An orchestrator with its cache in memory and a provider for each module of the home tests,
// collected in the order the stream sends them.
inline std::unique_ptr<WidgetOrchestrator> makeOrchestrator()
{
    auto orchestrator = std::make_unique<WidgetOrchestrator>(
        std::make_unique<WidgetCacheService>(WidgetCacheService::Storage::memoryOnly));
    int priority = 100;
    for (const char* module :
         {"tasks_due", "news_feed", "conversations_recent", "analytics_week", "plain_card"}) {
        orchestrator->registerProvider(
            std::make_shared<EchoCardProvider>(QString::fromLatin1(module), priority--));
    }
    return orchestrator;
}

// A home controller over the engine the service locator holds, as the route builders make it.
inline std::shared_ptr<DashboardController>
controllerFor(DashboardController::Surface surface, DashboardConfigViewModel* config,
              std::function<std::unique_ptr<MediaPreviewPlayer>(const QString&)> createPlayer = {})
{
    DashboardController::Services services = dashboardControllerServices(RouterState{});
    services.config = config;
    services.createPlayer = std::move(createPlayer);
    return std::make_shared<DashboardController>(surface, std::move(services));
}

// The signed-in user of the home tests.
inline std::optional<User> sampleUser()
{
    return User(User::Fields{.id = QStringLiteral("u-1"),
                             .email = QStringLiteral("ada@example.org"),
                             .name = QStringLiteral("Ada Lovelace")});
}

} // namespace MobileHomeTest
