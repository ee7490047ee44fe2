#pragma once

#include "models/json_object.h"
#include "state/profile/tracked_page_posts_controller.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class SocialPostListView;
class SingleEntityScreenContext;

// One tracked Facebook page or Instagram account: its profile as a header card over its recent
// public posts from the social-media host, in the posts list read-only (pull to refresh). Offers
// the tracked record to the assistant as the screen's single entity ("tracked_pages.detail")
// while it is open.
class TrackedPageDetailPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSourceId = "tracked_pages.detail";

    // `platform` is the tracker type word ("facebook" or "instagram"), `page` the tracked record
    // as the list received it; the snapshot is registered for `path` in the context `lookup`
    // gives (nothing without one).
    TrackedPageDetailPage(QString platform, JsonObject page, ScreenContextRegistrar::Lookup lookup,
                          QString path, QWidget* parent = nullptr);
    ~TrackedPageDetailPage() override;

    [[nodiscard]] bool isLoading() const { return m_posts->isLoading(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_posts->error(); }
    [[nodiscard]] const QList<JsonObject>& posts() const { return m_posts->posts(); }
    [[nodiscard]] const SingleEntityScreenContext& screenContext() const
    {
        return *m_screenContext;
    }

    // The page's title: "name", else "username", else "Facebook Page" / "Instagram Account".
    [[nodiscard]] static QString titleFor(const QString& platform, const JsonObject& page);
    // The screen entity: "id" (of "id", "username" or "url", else empty), "platform", then
    // "name", "username", "handle", "url", "followerCount" when the record has them.
    [[nodiscard]] static JsonObject serialize(const QString& platform, const JsonObject& page);

    QCoro::Task<void> loadPosts();
    QCoro::Task<void> refresh();

    // The posts list (read-only: no account id).
    [[nodiscard]] SocialPostListView* postList() const { return m_postList; }

private:
    void showPosts();

    QString m_platform;
    JsonObject m_page;
    // The posts' read; the page's child.
    TrackedPagePostsController* m_posts = nullptr;
    SocialPostListView* m_postList = nullptr;
    quint64 m_postsRevision = 0;
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
