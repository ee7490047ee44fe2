#include "pages/office/task_detail_page_v2.h"

#include "pages/placeholder/placeholder_page.h"
#include "pages/placeholder/route_args.h"
#include "utils/json_read.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

TaskDetailPageV2::TaskDetailPageV2(const RouterState& state, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"TaskDetailPageV2"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_placeholder = RouteArgs::placeholder(state, u"TaskDetailPageV2"_s,
                                           {{u"id"_s, RouteArgs::path(state, u"id"_s)}});
    layout->addWidget(m_placeholder);
    m_screenContext = std::make_unique<SingleEntityScreenContext>(
        this, state, QString::fromLatin1(kSourceId), [this]() -> std::optional<JsonObject> {
            if (!m_task) {
                return std::nullopt;
            }
            return serialize(*m_task);
        });
}

TaskDetailPageV2::~TaskDetailPageV2() = default;

void TaskDetailPageV2::setTask(std::optional<Task> task)
{
    m_task = std::move(task);
}

JsonObject TaskDetailPageV2::serialize(const Task& task)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(task.id());
    json["title"] = JsonWrite::text(task.title());
    json["status"] = JsonWrite::text(task.status());
    if (task.description() && !task.description()->trimmed().isEmpty()) {
        json["description"] = JsonWrite::text(task.description());
    }
    if (task.dueDate()) {
        json["dueDate"] = JsonWrite::time(task.dueDate());
    }
    return JsonObject(std::move(json));
}
