#pragma once

#include "models/onboarding_step_plan_records.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The catalogue under the tracking plan's sections: further things the user may already use,
// each with a button that asks the service to connect it or to have its team set it up. It
// holds no state: the page performs the request and says which entry is busy and which are
// requested. An empty catalogue draws nothing and takes no room.
class TrackingCatalogCard final : public QWidget {
    Q_OBJECT
public:
    TrackingCatalogCard(QList<TrackingCatalogEntry> catalog, std::optional<QString> requestingKey,
                        QSet<QString> requestedKeys,
                        std::function<void(const QString& key)> onRequest,
                        QWidget* parent = nullptr);

    // "On it" / "Requested" once requested; otherwise the button's label.
    [[nodiscard]] static QString requestedLabel(const TrackingCatalogEntry& entry);
    [[nodiscard]] static QString buttonLabel(const TrackingCatalogEntry& entry);

private:
    [[nodiscard]] QWidget* buildRow(const TrackingCatalogEntry& entry);

    std::optional<QString> m_requesting;
    QSet<QString> m_requested;
    std::function<void(const QString&)> m_onRequest;
};
