#pragma once

#include "state/location_router.h"

#include <QString>
#include <QStringList>

// A router that only keeps its location: goTo replaces it, remembers it and announces the
// change.
class ScriptedRouter final : public LocationRouter {
public:
    explicit ScriptedRouter(QString location = QStringLiteral("/dashboard"))
        : m_location(std::move(location))
    {
    }

    [[nodiscard]] QString location() const override { return m_location; }
    void goTo(const QString& location) override
    {
        m_location = location;
        m_visited.append(location);
        Q_EMIT locationChanged(location);
    }
    // Every location goTo was given, oldest first.
    [[nodiscard]] const QStringList& visited() const { return m_visited; }

private:
    QString m_location;
    QStringList m_visited;
};
