#include "state/supporters/my_leaders_controller.h"

#include <nlohmann/json.hpp>

#include <utility>

MyLeadersController::MyLeadersController(SupporterRepository repository, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(repository))
{
}

MyLeadersController::~MyLeadersController()
{
    blockSignals(true);
    m_load.cancel();
    blockSignals(false);
}

MyLeadersController::Phase MyLeadersController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    if (m_error) {
        return Phase::error;
    }
    return m_entries.isEmpty() ? Phase::empty : Phase::content;
}

std::optional<MyLeadersController::EditTarget>
MyLeadersController::editTargetOf(const JsonObject& entry)
{
    const nlohmann::ordered_json* leader = entry.find("leader");
    const nlohmann::ordered_json* category = entry.find("category");
    if (!leader || !leader->is_object() || !category || !category->is_string()) {
        return std::nullopt;
    }
    const auto id = leader->find("id");
    const auto name = leader->find("name");
    if (id == leader->end() || !id->is_string() || name == leader->end() || !name->is_string()) {
        return std::nullopt;
    }
    return EditTarget{QString::fromStdString(id->get<std::string>()),
                      QString::fromStdString(name->get<std::string>()),
                      QString::fromStdString(category->get<std::string>())};
}

QCoro::Task<void> MyLeadersController::load()
{
    auto loading = m_load.run([this] { return m_repository.getMyLeaders(); });
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = QStringLiteral("Failed to load leaders");
    } else {
        m_entries = std::move(outcome.value());
    }
    Q_EMIT changed();
}
