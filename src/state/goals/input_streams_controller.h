#pragma once

#include "repositories/input_stream_repository.h"
#include "repositories/input_stream_row.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <optional>

class EntityRefreshBus;

// The words the sources page shows for a stream.
namespace InputStreamText {

// "Twitter", "Meta Ads", "Connected source", ...
[[nodiscard]] QString providerLabel(InputStreamProvider provider);
// "Watching", "Paused", "Failing", "Stopped".
[[nodiscard]] QString statusLabel(InputStreamRowStatus status);
// The trimmed source with "@" in front for Twitter and Instagram and "r/" for Reddit, unless it
// starts with that mark already.
[[nodiscard]] QString formatSource(InputStreamProvider provider, const QString& source);
// "Reddit — r/marketing": the provider and the display name, else the formatted source, else
// the stream's name (the provider alone when that is empty too).
[[nodiscard]] QString focalHeading(const InputStreamRow& row);
// How often the stream is looked at: "Checking every 2 hours", "Push, real-time", ...
[[nodiscard]] QString cadenceLine(const InputStreamRow& row);
// The detail grid's "How": "Push (webhook)", "Poll", "Scheduled", "Live connection",
// "Manual upload".
[[nodiscard]] QString howLabel(InputStreamKind kind);
// "Every 15 min", "Every hour", ... ; "Every 45 min" for minutes outside the five choices.
[[nodiscard]] QString cadenceChoiceLabel(qint64 minutes);
// The five cadence choices, in minutes, in the order offered.
[[nodiscard]] const QList<qint64>& cadenceChoices();
// The label and value lines of an open row.
[[nodiscard]] QList<QPair<QString, QString>> detailLines(const InputStreamRow& row);

} // namespace InputStreamText

// The input streams ("Sources I watch"), for one provider or all, or only the failing and
// paused ones ("needs-attention"): the load, the search over the loaded rows, the row actions
// (each holding its row busy, so a second press sends nothing), and the link to the rules bound
// to the streams. Every change that works is announced on the refresh bus, whose source-adapter
// version moving makes the list load again; the bus's other families are ignored. Of overlapping
// loads only the newest applies.
//
// Lifetime: owned by the page. Destroying it aborts the load and the actions still running;
// nothing is announced after.
class InputStreamsController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, empty, content };
    Q_ENUM(Phase)
    enum class Action { pause, resume, changeCadence, stop };
    Q_ENUM(Action)

    struct Inputs {
        InputStreamRepository repository = {};
        // The route's "provider" and "health" query values.
        std::optional<QString> provider = std::nullopt;
        std::optional<QString> health = std::nullopt;
        // Watched for the source-adapter version and told after each change; none in a test.
        EntityRefreshBus* bus = nullptr;
    };

    explicit InputStreamsController(Inputs inputs, QObject* parent = nullptr);
    ~InputStreamsController() override;

    QCoro::Task<void> load();

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const QList<InputStreamRow>& streams() const { return m_streams; }
    [[nodiscard]] const QString& error() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& provider() const { return m_provider; }
    [[nodiscard]] const std::optional<QString>& health() const { return m_health; }
    [[nodiscard]] bool needsAttention() const;
    // "FAILED,PAUSED" in needs-attention mode, else "ACTIVE,PAUSED".
    [[nodiscard]] QString statusFilter() const;
    // "System alerts", "Sources I'm watching" or "Reddit — what I'm watching".
    [[nodiscard]] QString title() const;

    void setSearchText(const QString& text);
    [[nodiscard]] bool matchesSearch(const InputStreamRow& row) const;
    [[nodiscard]] QList<InputStreamRow> displayedStreams() const;

    [[nodiscard]] bool isExpanded(const QString& id) const { return m_expanded.contains(id); }
    void toggleExpanded(const QString& id);

    // What the row menu offers for the stream's status and kind, in order; nothing for a stopped
    // stream.
    [[nodiscard]] static QList<Action> menuActions(const InputStreamRow& row);
    // The cadence the change dialog marks as current: the stream's, else an hour.
    [[nodiscard]] static qint64 currentCadence(const InputStreamRow& row);

    // Each refused while the row's previous action runs. changeCadence sends nothing when the
    // minutes are the current cadence.
    QCoro::Task<void> pause(QString id);
    QCoro::Task<void> resume(QString id);
    QCoro::Task<void> changeCadence(QString id, qint64 minutes);
    QCoro::Task<void> stop(QString id);
    [[nodiscard]] bool isBusy(const QString& id) const { return m_busy.contains(id); }

    // The rules link: shown when a loaded stream follows rules and some rule is bound.
    [[nodiscard]] bool rulesLinkVisible() const;
    // The distinct bound rule ids over the loaded streams.
    [[nodiscard]] qsizetype boundRuleCount() const;
    // "/decisions?scope=watch:<provider>" for a watchable provider, else "/decisions".
    [[nodiscard]] QString rulesLocation() const;

    // One published stream, and the list's summary ("2 active, 1 failing"; empty for none).
    [[nodiscard]] static nlohmann::ordered_json listItem(const InputStreamRow& row);
    [[nodiscard]] static QString listSummary(const QList<InputStreamRow>& rows);

Q_SIGNALS:
    void changed();
    // The outcome of an action, for a snack bar.
    void feedback(const QString& message, bool succeeded);

private:
    void onBusChanged();
    [[nodiscard]] const InputStreamRow* streamById(const QString& id) const;
    QCoro::Task<void> act(QString id, std::function<QCoro::Task<bool>()> call, QString success,
                          QString failure);

    InputStreamRepository m_repository;
    std::optional<QString> m_provider;
    std::optional<QString> m_health;
    EntityRefreshBus* m_bus = nullptr;
    qint64 m_seen = 0;
    PendingRequest m_load;
    RequestScope m_actions;
    QList<InputStreamRow> m_streams;
    QString m_error;
    bool m_loading = true;
    QString m_search;
    QSet<QString> m_expanded;
    QSet<QString> m_busy;
};
