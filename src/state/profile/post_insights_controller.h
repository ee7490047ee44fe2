#pragma once

#include "models/json_object.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The metrics of one social post: those that came with the post, else, for a post of a connected
// account on Facebook, Instagram or LinkedIn, those read for it from the social-media host. Any
// other post has none and loads nothing. A failed read says "Could not load insights". Every
// change after construction ends in changed().
//
// Lifetime: owned by its sheet. Destroying it aborts the read still running; nothing is announced
// after. UI thread only.
class PostInsightsController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, failed, loaded };

    struct Post {
        // Any case: FACEBOOK, INSTAGRAM, LINKEDIN, ...
        QString platform;
        // The connected account that owns the post; absent for another party's post.
        std::optional<QString> accountId;
        QString postId;
        // The Facebook post type, passed on to its insights call.
        std::optional<QString> contentType;
        std::optional<JsonObject> localMetrics;
    };

    explicit PostInsightsController(Post post, QObject* parent = nullptr);
    ~PostInsightsController() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isLoading() const { return m_phase == Phase::loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const JsonObject& insights() const { return m_insights; }
    [[nodiscard]] bool hasLocalMetrics() const;

    // Reads the metrics while the phase is loading; nothing otherwise.
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    Post m_post;
    Phase m_phase = Phase::loading;
    std::optional<QString> m_error;
    JsonObject m_insights;
    PendingRequest m_load;
};
