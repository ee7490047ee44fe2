#include "state/profile/what_i_make_controller.h"

#include <utility>

WhatIMakeController::WhatIMakeController(DioClient& client, QObject* parent)
    : QObject(parent)
    , m_repository(client)
{
}

WhatIMakeController::~WhatIMakeController()
{
    // The dropped callers resume from here, while every member is still there, and announce
    // nothing.
    blockSignals(true);
    m_load.cancel();
    m_toggles.cancelAll();
    blockSignals(false);
}

int WhatIMakeController::indexOf(const QString& key) const
{
    for (int i = 0; i < m_skills.size(); ++i) {
        if (m_skills.at(i).key() == key) {
            return i;
        }
    }
    return -1;
}

QCoro::Task<void> WhatIMakeController::load()
{
    auto listing = m_load.run([this] { return m_repository.list(); });
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await std::move(listing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        m_skills = std::move(outcome.value());
    } else {
        m_error = QStringLiteral("Could not load. Pull down to try again.");
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> WhatIMakeController::toggle(QString key)
{
    if (m_pending.contains(key)) {
        co_return;
    }
    const int at = indexOf(key);
    if (at < 0) {
        co_return;
    }
    const SkillCatalogItem before = m_skills.at(at);
    const bool value = !before.isEnabled();
    m_pending.insert(key);
    m_skills[at] = before.withEnabled(value);
    Q_EMIT skillChanged(key);
    auto outcome = co_await m_toggles.run([&] { return m_repository.setEnabled(key, value); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        const SkillCatalogItem& updated = outcome.value();
        const int now = indexOf(updated.key());
        if (now >= 0) {
            m_skills[now] = updated;
        }
    } else {
        const int now = indexOf(key);
        if (now >= 0) {
            m_skills[now] = before;
        }
        Q_EMIT toggleFailed();
    }
    m_pending.remove(key);
    Q_EMIT skillChanged(key);
}
