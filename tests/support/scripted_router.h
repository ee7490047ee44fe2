#pragma once

#include "state/location_router.h"

#include <QString>

// A router that only keeps its location: goTo replaces it and announces the change.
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
        Q_EMIT locationChanged(location);
    }

private:
    QString m_location;
};
