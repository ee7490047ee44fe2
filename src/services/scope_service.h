#pragma once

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

    explicit ScopeService(DioClient& client);
    // Over the shared client.
    ScopeService();

    // GET "/user/operates-subjects": the objects of the "data" list as subjects, in order;
    // other elements are passed over and a reply without such a list gives none. Never throws:
    // a failure is logged and reported through `failed`.
    [[nodiscard]] QCoro::Task<SubjectFetch> fetchOperatesSubjects();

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
