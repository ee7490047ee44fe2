#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// The introduction of a drill-down layout.
struct LayoutIntro {
    QString title;
    QString body;
    std::optional<QString> prefix;
    std::optional<QString> example;

    // Every key a text or absent; another type throws JsonReadError.
    [[nodiscard]] static LayoutIntro fromJson(const nlohmann::ordered_json& json);
};

// One card of a drill-down layout.
struct LayoutSection {
    QString module;
    QString shapeId;
    QString title;
    // "medium" when absent.
    QString size = QStringLiteral("medium");
    // A copy of "data" when it is an object, else an empty object.
    std::shared_ptr<const nlohmann::ordered_json> data;

    [[nodiscard]] static LayoutSection fromJson(const nlohmann::ordered_json& json);
};

// A page of several cards about one subject.
struct LayoutSnapshot {
    std::optional<QString> subjectName;
    QList<LayoutSection> sections;
    std::optional<LayoutIntro> intro;

    // Throws JsonReadError for a text key of another type ("layoutId", the subject's "id" and
    // "name", the intro's and sections' keys); object elements of "modules" are its sections.
    [[nodiscard]] static LayoutSnapshot fromJson(const nlohmann::ordered_json& json);
};

// A freshness beacon: module id (or "*", the dashboard as a whole) to its change mark, in the
// order the service sent them.
using FreshnessBeacon = std::vector<std::pair<QString, qint64>>;

// The modules whose change mark grew: only "*" when the whole dashboard did (or the baseline had
// none), else every other key of the new beacon, in its order, that the baseline lacks or holds
// a smaller mark for.
[[nodiscard]] QStringList computeDirtyModules(const FreshnessBeacon& baseline,
                                              const FreshnessBeacon& beacon);

// The dashboard's read-only calls on the API host: the freshness beacon and the drill-down
// layouts.
class DashboardService final {
public:
    // GET "/dashboard/freshness": the "changedAt" object under "data" of a 200 reply; a mark is
    // a number (its whole part) or a text holding an integer, other entries are skipped.
    // Nothing for any other reply or a failure. Never throws.
    [[nodiscard]] QCoro::Task<std::optional<FreshnessBeacon>> getFreshness() const;

    // GET "/dashboard/layout/<id>" ("?subjectId=<id>" for a non-empty subject id), both
    // percent-encoded. Throws std::logic_error "Layout <id> returned <status>" for a reply
    // other than a 200 object, the client's DioException, or JsonReadError for an unreadable
    // reply.
    [[nodiscard]] QCoro::Task<LayoutSnapshot>
    getLayout(QString layoutId, std::optional<QString> subjectId = std::nullopt) const;
};
