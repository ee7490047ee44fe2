#pragma once

#include "models/checkin_import_result.h"
#include "models/checkin_library_entry.h"
#include "models/follow_up_plan_import_result.h"
#include "models/follow_up_plan_library_detail.h"
#include "models/follow_up_plan_library_entry.h"
#include "models/routine.h"
#include "models/sequence.h"
#include "models/sequence_enrollment.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The routines (recurring check-ins) and their library. Holds no state. Every failure is logged
// ("[RoutinesService] ...") and passed on; ids and tags travel as one encoded path segment. The
// library calls show no error toast of the HTTP client.
class RoutinesService final {
public:
    [[nodiscard]] QCoro::Task<QList<Routine>> listRoutines() const;
    // PATCH "/routines/" + id with "status" "PAUSED" / "SCHEDULED".
    [[nodiscard]] QCoro::Task<std::optional<Routine>> pause(QString routineId) const;
    [[nodiscard]] QCoro::Task<std::optional<Routine>> resume(QString routineId) const;
    // POST "/routines/" + id + "/trigger": true for any 2xx reply.
    [[nodiscard]] QCoro::Task<bool> trigger(QString routineId) const;
    // DELETE "/routines/" + id: true for any 2xx reply.
    [[nodiscard]] QCoro::Task<bool> remove(QString routineId) const;
    [[nodiscard]] QCoro::Task<QList<CheckinLibraryEntry>> listLibrary() const;
    // Fails with "Failed to import check-in" unless the reply is a success with a "data" object.
    [[nodiscard]] QCoro::Task<CheckinImportResult> importFromLibrary(QString tag) const;

private:
    [[nodiscard]] QCoro::Task<std::optional<Routine>> patchStatus(QString routineId,
                                                                  RoutineStatus status) const;
};

// The follow-up sequences, their enrollments and their library. As RoutinesService, except that
// getLibraryEntry gives none on failure.
class SequencesService final {
public:
    [[nodiscard]] QCoro::Task<QList<Sequence>> listSequences() const;
    // A blank id gives none without a request.
    [[nodiscard]] QCoro::Task<std::optional<Sequence>> getSequence(QString sequenceId) const;
    [[nodiscard]] QCoro::Task<QList<SequenceEnrollment>> listEnrollments(QString sequenceId) const;
    [[nodiscard]] QCoro::Task<std::optional<SequenceEnrollment>>
    patchEnrollment(QString sequenceId, QString enrollmentId, EnrollmentStatus status) const;
    [[nodiscard]] QCoro::Task<std::optional<Sequence>> pause(QString sequenceId) const;
    [[nodiscard]] QCoro::Task<std::optional<Sequence>> resume(QString sequenceId) const;
    [[nodiscard]] QCoro::Task<std::optional<Sequence>> archive(QString sequenceId) const;
    [[nodiscard]] QCoro::Task<QList<FollowUpPlanLibraryEntry>> listLibrary() const;
    [[nodiscard]] QCoro::Task<std::optional<FollowUpPlanLibraryDetail>>
    getLibraryEntry(QString tag) const;
    // Fails with "Failed to import follow-up plan" unless the reply is a success with a "data"
    // object.
    [[nodiscard]] QCoro::Task<FollowUpPlanImportResult> importFromLibrary(QString tag) const;

private:
    [[nodiscard]] QCoro::Task<std::optional<Sequence>> patchStatus(QString sequenceId,
                                                                   SequenceStatus status) const;
};
