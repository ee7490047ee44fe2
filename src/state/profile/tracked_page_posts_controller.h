#pragma once

#include "models/json_object.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The recent public posts of one tracked Facebook page or Instagram account, read from the
// social-media host: by the page's "url" (else "pageUrl") for "facebook", by its "username" (else
// "handle") for "instagram"; another platform has no posts. A record without the field it needs
// fails without a request. A failure keeps the posts read before and says "Could not load posts".
// Every change ends in changed().
//
// Lifetime: owned by its page. Destroying it aborts the read still running; nothing is announced
// after. UI thread only.
class TrackedPagePostsController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, failed, loaded };

    TrackedPagePostsController(QString platform, JsonObject page, QObject* parent = nullptr);
    ~TrackedPagePostsController() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isLoading() const { return m_phase == Phase::loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<JsonObject>& posts() const { return m_posts; }

    // The newest read wins.
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    void fail(const QString& reason);

    QString m_platform;
    JsonObject m_page;
    Phase m_phase = Phase::loading;
    std::optional<QString> m_error;
    QList<JsonObject> m_posts;
    PendingRequest m_load;
};
