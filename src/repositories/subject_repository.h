#pragma once

#include "models/subject.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

// The subjects the user operates or watches, read from "/subjects" with a fall-back to the older
// "/user/operates-subjects", and stopping to watch one. Stateless; talks through the shared
// DioClient. Never raises, but for fetchSubjects: each of the two requests of an operation
// handles its own failure.
class SubjectRepository final {
public:
    static constexpr int kListLimit = 100;

    // The list "/subjects" gives (an empty one included); when that request fails or its body
    // holds no list, the list "/user/operates-subjects" gives; else an empty list.
    [[nodiscard]] QCoro::Task<QList<Subject>> listSubjects() const;
    // The same lists, but when neither request gives one the older endpoint's failure is raised
    // (logged first), so a caller can tell both failing from an empty list.
    [[nodiscard]] QCoro::Task<QList<Subject>> fetchSubjects() const;
    // True when DELETE /subjects/{id} succeeds with any 2xx reply. Only when that endpoint does
    // not know the request (404 or 405) is DELETE /user/operates-subjects/{id} tried, whose 2xx
    // reply gives true; every other failure gives false.
    [[nodiscard]] QCoro::Task<bool> stopWatching(QString id) const;
};
