#pragma once

#include "models/subject.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <optional>

class ScopeService;

// One row of the sales prospects table, read from an observation row whose keys are column
// names; each field takes the first of its columns whose text form, trimmed, is not empty.
struct PipelineProspect {
    QString name = QStringLiteral("Unnamed prospect");
    std::optional<QString> company;
    std::optional<QString> stage;
    std::optional<Timestamp> nextFollowUp;
    std::optional<Timestamp> lastTouch;
    std::optional<QString> nextAction;

    [[nodiscard]] static PipelineProspect fromRow(const nlohmann::ordered_json& row);
    // The next follow-up's calendar day is before today's (local).
    [[nodiscard]] bool isOverdue() const;
};

struct PipelineData {
    bool hasSalesSubject = false;
    std::optional<QString> salesSubjectName;
    // Earliest next follow-up first; those without one last.
    QList<PipelineProspect> prospects;
};

// The sales pipeline: the user's sales subject and its prospects. Holds only the scope
// service, which must outlive every call. Never raises.
class PipelineService final {
public:
    explicit PipelineService(ScopeService& scope);

    [[nodiscard]] QCoro::Task<PipelineData> loadPipeline();

private:
    [[nodiscard]] QCoro::Task<std::optional<Subject>> resolveSalesSubject();
    [[nodiscard]] static QCoro::Task<QList<PipelineProspect>> fetchProspects(QString subjectId);

    ScopeService* m_scope;
};
