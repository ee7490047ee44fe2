#pragma once

#include <QMap>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// The badge counts of the side menus and the command centre, read from the "data" object of
// "/dashboard/menu-counts". The default value is every count 0 and no provider counts. Read-only.
class MenuCounts final {
public:
    struct Fields {
        qint64 playbooks = 0;
        qint64 operatesSubjects = 0;
        // Provider wire text -> number of input streams of that provider.
        QMap<QString, qint64> inputStreamsByProvider = {};
        qint64 goals = 0;
        qint64 strategies = 0;
        qint64 decisions = 0;
        qint64 competitors = 0;
        qint64 routines = 0;
        qint64 sequences = 0;
        qint64 projects = 0;
        qint64 notificationsUnread = 0;
        qint64 broadcastsPending = 0;
        qint64 stalled = 0;
        qint64 amplifyRequests = 0;
        qint64 systemAlerts = 0;
        qint64 tasks = 0;
        qint64 notes = 0;
        qint64 documents = 0;
        qint64 team = 0;
        qint64 contacts = 0;
        qint64 supporters = 0;
        qint64 leaders = 0;
    };

    MenuCounts() = default;
    explicit MenuCounts(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Each count is a JSON number truncated toward zero (2.7 reads 2), 0 when absent; a value of
    // another type fails the reading. "decisions" falls back to "mandates". In
    // "inputStreamsByProvider" only numeric entries are kept; a value that is not an object
    // reads as no provider counts.
    [[nodiscard]] static MenuCounts fromJson(const nlohmann::ordered_json& json);

    // The count a menu badge key names ("goals", "mandates", ...), compared with case; 0 for any
    // other key. Provider counts are not reachable here.
    [[nodiscard]] qint64 byKey(const QString& key) const;

    [[nodiscard]] const Fields& fields() const { return m_f; }
    [[nodiscard]] const QMap<QString, qint64>& inputStreamsByProvider() const
    {
        return m_f.inputStreamsByProvider;
    }

private:
    Fields m_f;
};
