#pragma once

#include "services/net/request_scope.h"
#include "state/scheduled/scheduled_rules.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <utility>

// What every scheduled-work screen announces: its state changed, and a toast to show.
class ScheduledScreen : public QObject {
    Q_OBJECT
public:
    enum class Feedback { success, error };
    // The phases of a list screen, the first that holds: loading, error, nothing loaded, rows.
    enum class Phase { loading, error, empty, content };
    Q_ENUM(Feedback)
    Q_ENUM(Phase)

    using QObject::QObject;

Q_SIGNALS:
    void changed();
    void feedback(ScheduledScreen::Feedback kind, const QString& title, const QString& message);
};

// A toast's two lines.
struct ScheduledToast {
    QString title;
    QString message;
};

// The list of one kind of record a screen loads whole (check-ins, plans, projects): the load,
// the search over the names, and the row actions, each holding its row busy until it ends (a
// second action on a busy row is refused). A successful action toasts and reloads; a failed one
// toasts and changes nothing. Of overlapping loads only the newest applies.
//
// Lifetime: owned by the page. Destroying it aborts the load and the actions still running;
// nothing is announced after.
template <typename Record> class RecordListController : public ScheduledScreen {
public:
    using ScheduledScreen::ScheduledScreen;

    // Loads the list; the loading phase shows until the answer comes. Never throws.
    QCoro::Task<void> load()
    {
        m_loading = true;
        m_error.clear();
        Q_EMIT changed();
        auto loading = m_load.run([this] { return fetchAll(); });
        auto outcome = co_await std::move(loading);
        if (outcome.dropped()) {
            co_return;
        }
        m_loading = false;
        if (outcome.failed()) {
            m_error = ScheduledRules::loadErrorText(outcome.error());
        } else {
            m_records = std::move(outcome.value());
        }
        Q_EMIT changed();
    }

    [[nodiscard]] Phase phase() const
    {
        if (m_loading) {
            return Phase::loading;
        }
        if (!m_error.isEmpty()) {
            return Phase::error;
        }
        return m_records.isEmpty() ? Phase::empty : Phase::content;
    }
    [[nodiscard]] const QString& errorText() const { return m_error; }
    [[nodiscard]] const QList<Record>& records() const { return m_records; }
    // The search field and its list shows only over loaded rows.
    [[nodiscard]] bool controlsVisible() const { return phase() == Phase::content; }

    [[nodiscard]] const QString& searchText() const { return m_search; }
    void setSearchText(const QString& text)
    {
        if (text != m_search) {
            m_search = text;
            Q_EMIT changed();
        }
    }
    // The records whose name holds the trimmed search text, case ignored, in loaded order.
    [[nodiscard]] QList<Record> displayed() const
    {
        const QString query = m_search.trimmed().toLower();
        if (query.isEmpty()) {
            return m_records;
        }
        QList<Record> shown;
        for (const Record& record : m_records) {
            if (record.name().toLower().contains(query)) {
                shown.append(record);
            }
        }
        return shown;
    }

    [[nodiscard]] bool isBusy(const QString& id) const { return m_busy.contains(id); }

protected:
    [[nodiscard]] virtual QCoro::Task<QList<Record>> fetchAll() = 0;

    // Runs `call` for the row `id` unless that row is busy; see the class comment.
    template <typename Call>
    QCoro::Task<void> runRowAction(QString id, Call call, ScheduledToast done,
                                   ScheduledToast failed)
    {
        if (m_busy.contains(id)) {
            co_return;
        }
        m_busy.insert(id);
        Q_EMIT changed();
        auto running = m_actions.run(std::move(call));
        auto outcome = co_await std::move(running);
        if (outcome.dropped()) {
            co_return;
        }
        m_busy.remove(id);
        if (outcome.failed()) {
            Q_EMIT feedback(Feedback::error, failed.title, failed.message);
            Q_EMIT changed();
            co_return;
        }
        Q_EMIT feedback(Feedback::success, done.title, done.message);
        auto reloading = load();
        co_await std::move(reloading);
    }

private:
    PendingRequest m_load;
    RequestScope m_actions;
    QList<Record> m_records;
    QSet<QString> m_busy;
    QString m_error;
    QString m_search;
    bool m_loading = true;
};

// `"name"` between straight double quotes.
[[nodiscard]] inline QString scheduledQuoted(const QString& name)
{
    return QStringLiteral("\"") + name + QStringLiteral("\"");
}
