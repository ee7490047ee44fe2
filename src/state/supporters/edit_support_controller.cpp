#include "state/supporters/edit_support_controller.h"

#include "models/json_object.h"
#include "services/net/translate_error.h"
#include "state/supporters/supporter_rules.h"

#include <nlohmann/json.hpp>

#include <utility>

EditSupportController::EditSupportController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
    , m_selected(SupporterRules::levelForCategory(m_in.category))
{
}

EditSupportController::~EditSupportController()
{
    blockSignals(true);
    m_save.cancel();
    m_withdraw.cancel();
    blockSignals(false);
}

void EditSupportController::select(const QString& level)
{
    if (level != m_selected) {
        m_selected = level;
        Q_EMIT changed();
    }
}

QCoro::Task<void> EditSupportController::save()
{
    if (m_save.isPending()) {
        co_return;
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["supportLevel"] = m_selected.toStdString();
    const JsonObject changes(body);
    const QString level = m_selected;
    auto saving = m_save.run([this, changes] {
        return m_in.repository.updateSupporterRelationship(m_in.leaderId, changes);
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(saving);
    if (outcome.dropped()) {
        co_return;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        Q_EMIT failed(QStringLiteral("Failed to update"), friendlyErrorMessage(outcome.error()));
    } else if (!outcome.value()) {
        Q_EMIT failed(QStringLiteral("Failed to update"), QString());
    } else {
        Q_EMIT saved(QStringLiteral("Support level updated to ") +
                     SupporterRules::editLevelLabel(level));
    }
}

QCoro::Task<void> EditSupportController::withdraw()
{
    if (m_withdraw.isPending()) {
        co_return;
    }
    auto withdrawing =
        m_withdraw.run([this] { return m_in.repository.withdrawSupport(m_in.leaderId); });
    Q_EMIT changed();
    auto outcome = co_await std::move(withdrawing);
    if (outcome.dropped()) {
        co_return;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        Q_EMIT failed(QStringLiteral("Failed to withdraw"), friendlyErrorMessage(outcome.error()));
    } else if (!outcome.value()) {
        Q_EMIT failed(QStringLiteral("Failed to withdraw"), QString());
    } else {
        Q_EMIT withdrawn();
    }
}
