#pragma once

#include "models/skill_catalog_item.h"
#include "repositories/skill_repository.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <optional>

class DioClient;

// The state of "What I can make": the assistant's skills, each switched on or off. A switch
// change shows at once, keeps that skill pending while it is under way and goes back when the
// service refuses it (toggleFailed()); other skills change in parallel. A load ends in changed(),
// as does its start; a skill's switch change ends in skillChanged().
//
// Lifetime: owned by its page. Destroying it aborts the load and the changes still running;
// nothing is announced after. UI thread only.
class WhatIMakeController final : public QObject {
    Q_OBJECT
public:
    // `client` must outlive the controller.
    explicit WhatIMakeController(DioClient& client, QObject* parent = nullptr);
    ~WhatIMakeController() override;

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<SkillCatalogItem>& skills() const { return m_skills; }
    [[nodiscard]] const QSet<QString>& pendingKeys() const { return m_pending; }

    // The newest load wins.
    QCoro::Task<void> load();
    // Nothing while that skill's change runs, or for an unknown skill.
    QCoro::Task<void> toggle(QString key);

Q_SIGNALS:
    void changed();
    void skillChanged(const QString& key);
    void toggleFailed();

private:
    [[nodiscard]] int indexOf(const QString& key) const;

    SkillRepository m_repository;
    QList<SkillCatalogItem> m_skills;
    bool m_loading = true;
    std::optional<QString> m_error;
    QSet<QString> m_pending;
    PendingRequest m_load;
    RequestScope m_toggles;
};
