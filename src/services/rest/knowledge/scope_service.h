#pragma once

#include "models/canonical_constituency.h"
#include "models/subject.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

class DioClient;

// The user's operated subjects on the API host, through the shared HTTP client. Holds no state.
class ScopeService final {
public:
    // What a fetch of the subjects gave; `failed` tells a failed call (subjects empty) from a
    // user without subjects.
    struct SubjectFetch {
        QList<Subject> subjects;
        bool failed = false;
    };
    // What a constituency search gave; `failed` as for SubjectFetch.
    struct ConstituencySearch {
        QList<CanonicalConstituency> constituencies;
        bool failed = false;
    };
    // The most constituencies one search asks for.
    static constexpr int kConstituencyLimit = 50;

    explicit ScopeService(DioClient& client);
    // Over the shared client.
    ScopeService();

    // GET "/user/operates-subjects": the objects of the "data" list as subjects, in order;
    // other elements are passed over and a reply without such a list gives none. Never throws:
    // a failure is logged and reported through `failed`.
    [[nodiscard]] QCoro::Task<SubjectFetch> fetchOperatesSubjects();

    // GET "/catalog/constituencies" with "country", then "state", "level" and "q" when given,
    // and "limit" 50: the objects of the "data" list, in order. Never throws, as
    // fetchOperatesSubjects.
    [[nodiscard]] QCoro::Task<ConstituencySearch>
    searchConstituencies(QString country, std::optional<QString> level = std::nullopt,
                         std::optional<QString> q = std::nullopt,
                         std::optional<QString> state = std::nullopt);

    // POST "/user/operates-subjects" with "canonicalId", "name" and "category", each only when
    // given. Throws std::logic_error "ScopeService.addOperates: malformed response" when the
    // reply's "data" is no object; the client's errors reach the caller.
    [[nodiscard]] QCoro::Task<Subject> addOperates(std::optional<QString> canonicalId,
                                                   std::optional<QString> category,
                                                   std::optional<QString> name);
    // PATCH "/user/operates-subjects/<id>" with {"name"}; the subject from "data" (same failure
    // rules as addOperates, "ScopeService.renameOperates: malformed response").
    [[nodiscard]] QCoro::Task<Subject> renameOperates(QString subjectId, QString name);
    // DELETE "/user/operates-subjects/<id>"; the client's errors reach the caller.
    [[nodiscard]] QCoro::Task<void> removeOperates(QString subjectId);

private:
    DioClient* m_client;
};
