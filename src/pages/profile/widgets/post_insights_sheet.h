#pragma once

#include "models/json_object.h"
#include "state/profile/post_insights_controller.h"

#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class QVBoxLayout;

// How one social post performs: its likes, comments and shares, then the platform's metrics,
// either those that came with the post or those fetched for it from the social-media host.
// show() opens it as a right-hand panel on wide windows and as a draggable bottom sheet
// otherwise.
class PostInsightsSheet final : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // Any case: FACEBOOK, INSTAGRAM, LINKEDIN, TWITTER, YOUTUBE.
        QString platform;
        // The connected account that owns the post; absent for another party's post.
        std::optional<QString> accountId;
        QString postId;
        std::optional<QString> postText;
        // The Facebook post type, passed on to its insights call.
        std::optional<QString> contentType;
        std::optional<JsonObject> localMetrics;
        qint64 likeCount = 0;
        qint64 commentCount = 0;
        qint64 shareCount = 0;
    };

    explicit PostInsightsSheet(Args args, QWidget* parent = nullptr);

    // Presents a new sheet for `args` over the window of `context` and returns at once.
    static void show(QWidget* context, Args args);

    [[nodiscard]] bool isLoading() const { return m_insights->isLoading(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_insights->error(); }
    [[nodiscard]] const JsonObject& insights() const { return m_insights->insights(); }
    [[nodiscard]] bool hasLocalMetrics() const { return m_insights->hasLocalMetrics(); }

Q_SIGNALS:
    void closeRequested();

private:
    void rebuild();
    [[nodiscard]] QWidget* buildEngagementRow();
    [[nodiscard]] QWidget* buildInsightsGrid();

    Args m_args;
    // The metrics' read; the sheet's child.
    PostInsightsController* m_insights = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
};
