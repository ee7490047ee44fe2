#pragma once

#include "models/skill_catalog_item.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

class DioClient;

// The catalogue of skills (the kinds of output the assistant may make) and switching one on or
// off. Holds the client it talks through, which must outlive it. Both operations log and raise
// every failure.
class SkillRepository final {
public:
    explicit SkillRepository(DioClient& client)
        : m_client(&client)
    {
    }

    // Lenient envelope: a reply that is no success, or whose payload is not a list, gives an
    // empty list; an element that is not a readable object fails the whole list.
    [[nodiscard]] QCoro::Task<QList<SkillCatalogItem>> list() const;
    // Sends {"isEnabled": enabled}; the updated item is read from the object under "data". A
    // reply without one raises RepositoryException "Empty response from PATCH /skills/<key>".
    [[nodiscard]] QCoro::Task<SkillCatalogItem> setEnabled(QString key, bool enabled) const;

private:
    DioClient* m_client;
};
