#pragma once

#include "models/enriched_supporter.h"
#include "models/json_object.h"
#include "models/supporter_enums.h"
#include "repositories/supporter_repository.h"
#include "services/net/request_scope.h"
#include "state/supporters/supporter_rules.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// A leader's supporters: the first page of 20 with the leader's tags, further pages on demand,
// the service's filters by level and tags, the local search of what is loaded and tag changes
// per supporter. Of overlapping loads only the newest applies: a filter change drops the reply
// of the load before it and of a further page under way.
//
// Lifetime: owned by its page. Destroying it aborts every request still running; nothing is
// announced after. UI thread only.
class MySupportersController final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 20;

    enum class Phase { loading, error, content };

    struct Inputs {
        SupporterRepository repository = {};
        // Tag changes are offered (the "supporters_management" right).
        bool canManage = true;
    };

    explicit MySupportersController(Inputs inputs, QObject* parent = nullptr);
    ~MySupportersController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<EnrichedSupporter>& supporters() const { return m_supporters; }
    [[nodiscard]] const QList<EnrichedSupporter>& shown() const { return m_shown; }
    [[nodiscard]] SupporterRules::LevelCounts counts() const;
    [[nodiscard]] const std::optional<SupportLevel>& level() const { return m_level; }
    [[nodiscard]] const QStringList& allTags() const { return m_allTags; }
    [[nodiscard]] const QStringList& selectedTags() const { return m_selectedTags; }
    [[nodiscard]] const QString& search() const { return m_search; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] bool isLoadingMore() const { return m_more.isPending(); }
    [[nodiscard]] qint64 currentPage() const { return m_page; }
    [[nodiscard]] bool canManage() const { return m_in.canManage; }

    // The first page and the tags together, with the filters as they stand.
    QCoro::Task<void> load();
    // The next page; only while more is to come, none is under way and no first load runs.
    QCoro::Task<void> loadMore();
    // Reloads unless `level` is the current filter; none is "All levels".
    void setLevel(std::optional<SupportLevel> level);
    // Adds or removes `tag` from the selected ones (kept in the order chosen) and reloads.
    void toggleTag(const QString& tag);
    // The local search; untrimmed.
    void setSearch(const QString& text);

    // Tag changes of one supporter; on completion tagsChanged() and a reload. A failure is
    // written to the console only.
    QCoro::Task<void> addTag(QString supporterId, QString tag);
    QCoro::Task<void> removeTag(QString supporterId, QString tag);

Q_SIGNALS:
    void changed();
    // A tag change went through: the detail sheet closes.
    void tagsChanged();

private:
    void refilter();
    void startLoad();
    QCoro::Task<void> changeTag(bool add, QString supporterId, QString tag);

    Inputs m_in;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<EnrichedSupporter> m_supporters;
    QList<EnrichedSupporter> m_shown;
    std::optional<JsonObject> m_metadata;
    bool m_hasMore = true;
    qint64 m_page = 1;
    std::optional<SupportLevel> m_level;
    QStringList m_allTags;
    QStringList m_selectedTags;
    QString m_search;
    PendingRequest m_load;
    PendingRequest m_more;
    RequestScope m_tags;
};
