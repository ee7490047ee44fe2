#pragma once

#include "models/subject.h"
#include "models/subject_spec_category.h"
#include "repositories/subject_repository.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

class EntityRefreshBus;

// The subjects the assistant watches ("Things I'm watching"): the list sorted by name, the
// phases of its load (both lists failing is an error, not an empty list), and stopping to watch
// one. Reloads when the subjects version of the refresh bus moves; the bus's other families are
// ignored. Of overlapping loads only the newest applies.
//
// Lifetime: owned by the page. Destroying it aborts the load and the stops still running;
// nothing is announced after.
class WatchedSubjectsController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, empty, content };
    Q_ENUM(Phase)

    struct Inputs {
        SubjectRepository repository = {};
        // Watched for the subjects version; none in a bare test.
        EntityRefreshBus* bus = nullptr;
    };

    explicit WatchedSubjectsController(Inputs inputs, QObject* parent = nullptr);
    ~WatchedSubjectsController() override;

    QCoro::Task<void> load();

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const QList<Subject>& subjects() const { return m_subjects; }
    [[nodiscard]] const QString& error() const { return m_error; }

    // Asks nothing: the page confirms first. A second stop of the same subject while one runs
    // is refused. On success the subject leaves the list and the list loads again.
    QCoro::Task<void> stopWatching(QString id);
    [[nodiscard]] bool isStopping(const QString& id) const { return m_stopping.contains(id); }

    // By name, lower-cased; equal names keep their order.
    [[nodiscard]] static QList<Subject> sortedByName(QList<Subject> subjects);
    // "Organisation", "Ongoing situation", ... ; "Other" for any category outside the list.
    [[nodiscard]] static QString categoryLabel(SubjectSpecCategory category);
    // "Also known as A, B": the joined aliases cut to 77 characters and "…" past 80; none
    // without aliases.
    [[nodiscard]] static std::optional<QString> aliasLine(const Subject& subject);
    // A card opens onto its match and metadata only when it has either.
    [[nodiscard]] static bool hasMore(const Subject& subject);
    // The metadata lines of an open card: key and text, the empty values left out.
    [[nodiscard]] static QList<QPair<QString, QString>> metadataLines(const Subject& subject);
    // One published subject: id, name, the category's label, and the aliases when there are.
    [[nodiscard]] static nlohmann::ordered_json listItem(const Subject& subject);
    // "1 subject", "2 subjects".
    [[nodiscard]] static QString listSummary(qsizetype count);

Q_SIGNALS:
    void changed();
    // The stop did not happen; the text is for a red bar.
    void stopFailed(const QString& message);

private:
    void onBusChanged();

    SubjectRepository m_repository;
    EntityRefreshBus* m_bus = nullptr;
    qint64 m_seen = 0;
    PendingRequest m_load;
    RequestScope m_stops;
    QList<Subject> m_subjects;
    QString m_error;
    bool m_loading = true;
    QSet<QString> m_stopping;
};
