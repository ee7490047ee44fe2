#pragma once

#include "models/social_update.h"
#include "services/net/request_scope.h"
#include "state/domain_services/note_service.h"
#include "state/updates/update_rules.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The update at "/updates/:id": loading, then the update, or the reason there is none.
//
// Lifetime: owned by its page. Destroying it aborts the request still running; nothing is
// announced after. UI thread only.
class UpdateByIdController final : public QObject {
    Q_OBJECT
public:
    explicit UpdateByIdController(QString id, QObject* parent = nullptr);
    ~UpdateByIdController() override;

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<SocialUpdate>& update() const { return m_update; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_error; }

    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    QString m_id;
    bool m_loading = true;
    std::optional<SocialUpdate> m_update;
    std::optional<QString> m_error;
    PendingRequest m_load;
};

// The "This was not what I needed" row of an update: one feedback request at a time.
//
// Lifetime: owned by its page. Destroying it aborts the request still running. UI thread only.
class OffTargetFeedbackController final : public QObject {
    Q_OBJECT
public:
    enum class Result { sent, failed, signedOut, ignored, dropped };

    // `userId` answers the signed-in user's id, or none / empty when signed out.
    OffTargetFeedbackController(NoteService notes, std::function<std::optional<QString>()> userId,
                                QObject* parent = nullptr);
    ~OffTargetFeedbackController() override;

    [[nodiscard]] bool isSending() const { return m_send.isPending(); }
    [[nodiscard]] bool isSent() const { return m_sent; }

    // Records the feedback on the update titled `rawTitle`; a blank text, or a send while one
    // runs, is ignored.
    QCoro::Task<Result> send(QString rawTitle, QString text);

Q_SIGNALS:
    void changed();

private:
    NoteService m_notes;
    std::function<std::optional<QString>()> m_userId;
    bool m_sent = false;
    PendingRequest m_send;
};

// The story timeline of one update: the earlier developments (given, else fetched once when the
// update says there are more), their order (kept in a preference shared by every timeline), the
// first ten until all are asked for, and each development's own update fetched when it is first
// opened (again after a failure).
//
// Lifetime: owned by its section. Destroying it aborts the requests still running; nothing is
// announced after. UI thread only.
class StoryTimelineController final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        QString updateId;
        QList<StoryDevelopment> siblings;
        qint64 siblingCount = 0;
        qint64 developmentCount = 1;
        Timestamp publishedAt;
        // The stored order, when one is stored.
        std::function<std::optional<bool>()> readNewestFirst;
        std::function<void(bool newestFirst)> writeNewestFirst;
    };

    struct Row {
        std::optional<SocialUpdate> update;
        bool loading = false;
        bool failed = false;
    };

    explicit StoryTimelineController(Inputs inputs, QObject* parent = nullptr);
    ~StoryTimelineController() override;

    // Reads the order; fetches the siblings when none came and the update has others.
    QCoro::Task<void> start();

    [[nodiscard]] bool isNewestFirst() const { return m_newestFirst; }
    [[nodiscard]] bool isShowingAll() const { return m_showAll; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isUnavailable() const { return m_unavailable; }
    [[nodiscard]] const Timestamp& publishedAt() const { return m_in.publishedAt; }
    [[nodiscard]] Row row(const QString& developmentId) const;

    void setNewestFirst(bool newestFirst);
    void showAll();
    // The development's update, once (again after a failure); nothing while it loads.
    QCoro::Task<void> open(QString developmentId);

    // What the section shows now.
    [[nodiscard]] UpdateRules::Timeline view() const;

Q_SIGNALS:
    void changed();

private:
    Inputs m_in;
    bool m_newestFirst = true;
    bool m_showAll = false;
    std::optional<QList<StoryDevelopment>> m_fetched;
    std::optional<qint64> m_fetchedCount;
    bool m_loading = false;
    bool m_unavailable = false;
    QHash<QString, Row> m_rows;
    PendingRequest m_fetch;
    RequestScope m_rowRequests;
};
