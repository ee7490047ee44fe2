#pragma once

#include "models/dashboard_config.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcorotask.h>

#include <exception>
#include <optional>

class DioClient;

// A call of the dashboard configuration that the service refused or that never got a reply.
// `message` is the text to show.
class DashboardConfigException final : public std::exception {
public:
    DashboardConfigException(QString message, std::optional<int> statusCode);

    [[nodiscard]] const QString& message() const { return m_message; }
    // The status of the failing reply; nothing when there was no reply.
    [[nodiscard]] const std::optional<int>& statusCode() const { return m_statusCode; }
    // "DashboardConfigException(<status or null>): <message>".
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    std::optional<int> m_statusCode;
    QByteArray m_what;
};

// The user's saved dashboard arrangement and the catalog of cards on the API host. Every call
// succeeds only on a status of exactly 200 (with an object body where one is read); any other
// reply, and every failure of the HTTP client, throws DashboardConfigException. A reply object
// that cannot be read throws JsonReadError.
class DashboardConfigService final {
public:
    explicit DashboardConfigService(DioClient& client);
    DashboardConfigService();

    // GET "/dashboard/config".
    [[nodiscard]] QCoro::Task<DashboardConfig> getConfig();
    // PATCH "/dashboard/config" with {"customizations": [...every customization, hidden ones
    // included, in list order]}; answers the list the service saved.
    [[nodiscard]] QCoro::Task<QList<WidgetCustomization>>
    patchConfig(QList<WidgetCustomization> customizations);
    // DELETE "/dashboard/config/customizations": the seed layout applies again.
    [[nodiscard]] QCoro::Task<void> resetConfig();
    // GET "/dashboard/widget-catalog"; the reply's "entries".
    [[nodiscard]] QCoro::Task<QList<CatalogEntry>> getWidgetCatalog();

private:
    DioClient* m_client;
};
