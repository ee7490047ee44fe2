#pragma once

#include "utils/shared_result.h"

#include <QList>
#include <QObject>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <memory>
#include <optional>

// The home dashboard's layout configuration ("/dashboard/config"): whether the user may edit
// it and the saved arrangement of each card shape. Stand-in: holds what the narrow home page
// reads (loaded, "canEdit", the last error, order, hidden and sticky shapes) and hides a shape;
// the other editors belong to the dashboard engine. Notifies changed() on every change. UI
// thread only.
class DashboardConfigViewModel final : public QObject {
    Q_OBJECT
public:
    struct Customization {
        QString shapeId;
        qint64 order = 0;
        bool hidden = false;
        bool sticky = false;
        // The entry as the service sent it, so a save keeps what this holder does not read.
        std::shared_ptr<const nlohmann::ordered_json> raw;
    };

    explicit DashboardConfigViewModel(QObject* parent = nullptr);
    ~DashboardConfigViewModel() override;

    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool canEdit() const { return m_canEdit; }
    [[nodiscard]] const std::optional<QString>& lastError() const { return m_lastError; }
    [[nodiscard]] const QList<Customization>& customizations() const { return m_customizations; }
    // The entry of `shapeId`, or null.
    [[nodiscard]] const Customization* customizationFor(const QString& shapeId) const;

    // GET "/dashboard/config" once; a call while loading waits for the same load, later calls
    // return at once unless `force`. A failed load sets the error text and leaves the holder
    // unloaded; it never throws.
    QCoro::Task<void> load(bool force = false);
    // Loads first when needed, marks the shape hidden at once (notifying) and saves with PATCH.
    // False when the shape has no entry, or when the save failed: then the previous entries
    // come back and the error text is set.
    QCoro::Task<bool> hide(QString shapeId);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> fetch();
    void adopt(const nlohmann::ordered_json& body);

    bool m_loaded = false;
    bool m_canEdit = false;
    std::optional<QString> m_lastError;
    QList<Customization> m_customizations;
    std::optional<SharedResult<void>> m_loading;
};
