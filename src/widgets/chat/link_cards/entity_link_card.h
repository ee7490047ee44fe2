#pragma once

#include "theme/app_icons.h"
#include "utils/link_classifier.h"

#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class Contact;
class Decision;
class Goal;
class JsonObject;
class Note;
class QVBoxLayout;
class ReportDetail;
class Strategy;
class Task;
class Timestamp;

// What the entity card shows of a fetched record.
struct EntityDisplay {
    QString title;
    std::optional<QString> subtitle;
};

// The card of a link to a record of the application (a task, a goal, a note…). It fetches the
// record once, right after it is created: a skeleton row while fetching, then a row with the
// kind's icon, the record's name (else the link's label) and a one-line description in everyday
// words, whose tap pushes the link onto the router; when the fetch fails or finds nothing, the
// label as a plain link. There is no retry: a failed card stays a plain link.
class EntityLinkCard final : public QWidget {
    Q_OBJECT
public:
    // Gives the record's display, nothing when there is none; may throw.
    using Fetcher =
        std::function<QCoro::Task<std::optional<EntityDisplay>>(LinkKind kind, QString id)>;
    // The process-wide fetcher; an empty one restores dispatchFetch.
    static void setFetcher(Fetcher fetcher);

    enum class State { loading, loaded, failed };

    EntityLinkCard(LinkKind kind, QString entityId, QString url, QString label,
                   QWidget* parent = nullptr);

    [[nodiscard]] State state() const { return m_state; }
    // The same icon for the skeleton and the loaded row.
    [[nodiscard]] static AppIcon iconFor(LinkKind kind);
    [[nodiscard]] QWidget* row() const { return m_row; }

    // Fetches the record of the kind from its service and describes it. Nothing for a record
    // the service does not have, for a kind without a fetch (subject, input stream, playbook,
    // calendar event, broadcast) and for a team member without a usable name. The report and
    // contact services raise their failures, as does a description that cannot be formed. An
    // empty title means the link's label.
    [[nodiscard]] static QCoro::Task<std::optional<EntityDisplay>> dispatchFetch(LinkKind kind,
                                                                                 QString id);

    // The descriptions of the records, one line each.
    // Status word, then " - due " and the short due date when there is one.
    [[nodiscard]] static QString describeTask(const Task& task);
    // "PENDING" "Pending", "IN_PROGRESS" "Working on it", "BLOCKED" "Blocked", "COMPLETED"
    // "Done", "CANCELLED" "Cancelled" (any case); another status capitalised ("in_review"
    // "In_review"). An empty status cannot be described and throws.
    [[nodiscard]] static QString prettyTaskStatus(const QString& status);
    [[nodiscard]] static QString describeGoal(const Goal& goal);
    [[nodiscard]] static QString describeDecision(const Decision& decision);
    // The first non-blank line of the content, trimmed, cut to 80 UTF-16 units and "..."; with
    // no such line, "Updated " and the short date of the last update.
    [[nodiscard]] static QString describeNote(const Note& note);
    // A note any of whose tags starts with "playbook:".
    [[nodiscard]] static bool isPlaybookNote(const Note& note);
    [[nodiscard]] static QString describeStrategy(const Strategy& strategy);
    [[nodiscard]] static QString describeReport(const ReportDetail& report);
    [[nodiscard]] static QString describeContact(const Contact& contact);
    // The display of a team member's details map; nothing without a usable name.
    [[nodiscard]] static std::optional<EntityDisplay> describeTeamMember(const JsonObject& member);
    // "7 Mar", with " 2027" when the year is not the current year of the local clock. The
    // date's own fields are used, without conversion between UTC and local time.
    [[nodiscard]] static QString shortDate(const Timestamp& date);

Q_SIGNALS:
    void stateChanged(EntityLinkCard::State state);

private:
    void showRow(QWidget* row);
    void showSkeleton();
    void showLoaded(const EntityDisplay& display);
    void showFallback();
    QCoro::Task<void> fetch();

    LinkKind m_kind;
    QString m_entityId;
    QString m_url;
    QString m_label;
    State m_state = State::loading;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_row = nullptr;
};
