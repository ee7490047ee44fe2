#pragma once

#include "utils/timestamp.h"

#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <optional>

class DioClient;

// One tracked account of a competitor. Texts must be text or absent, else the read fails.
struct CompetitorAccount {
    QString id;
    QString platform;
    QString platformHandle;
    std::optional<QString> label;
    std::optional<QString> displayName;
    std::optional<QString> platformUsername;

    [[nodiscard]] static CompetitorAccount fromJson(const nlohmann::ordered_json& json);
};

// One flattened row per tracked account.
struct Competitor {
    QString accountId;
    QString competitorUserId;
    QString platform;
    QString handle;
    QString name;
};

// A competitor with the accounts tracked for it.
struct CompetitorPerson {
    QString competitorUserId;
    QString name;
    QList<CompetitorAccount> accounts;

    [[nodiscard]] static CompetitorPerson fromJson(const nlohmann::ordered_json& json);
    // The accounts' platforms, upper-cased.
    [[nodiscard]] QSet<QString> platforms() const;
    [[nodiscard]] QList<Competitor> toFlatRows() const;
};

struct CompetitorActivityItem {
    QString title;
    QString source;
    QString platform;
    std::optional<QString> sourceUrl;
    // The epoch, as a local time, when absent or unreadable.
    Timestamp createdAt;

    [[nodiscard]] static CompetitorActivityItem fromJson(const nlohmann::ordered_json& json);
};

struct CompetitorDetail {
    CompetitorPerson person;
    QList<CompetitorActivityItem> activity;
    qint64 activityWindowHours = 720;

    [[nodiscard]] static CompetitorDetail fromJson(const nlohmann::ordered_json& json);
};

// The tracked competitors. Holds only the client, which must outlive every call. Never raises:
// every failure is logged ("[CompetitorService] ...") and gives an empty list, none or false.
class CompetitorService final {
public:
    explicit CompetitorService(DioClient& client);

    [[nodiscard]] QCoro::Task<QList<CompetitorPerson>> getCompetitorPersons() const;
    // As getCompetitorPersons, but a failed read (transport, error status, a reply that is not
    // a success or has no "data" object) gives nothing instead of an empty list.
    [[nodiscard]] QCoro::Task<std::optional<QList<CompetitorPerson>>> findCompetitorPersons() const;
    [[nodiscard]] QCoro::Task<QList<Competitor>> getCompetitors() const;
    // An empty id sends nothing and gives none.
    [[nodiscard]] QCoro::Task<std::optional<CompetitorDetail>>
    getCompetitorDetail(QString competitorUserId) const;
    // POST "/competitors" with "platform", "handle", then "label" when given and not empty.
    [[nodiscard]] QCoro::Task<bool> addCompetitor(QString handle, std::optional<QString> label,
                                                  QString platform) const;
    // True for a bodiless 2xx or a reply whose "status" is "success"; an empty id sends nothing.
    [[nodiscard]] QCoro::Task<bool> removeCompetitor(QString accountId) const;

private:
    DioClient* m_client;
};
