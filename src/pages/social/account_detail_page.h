#pragma once

#include "state/social/social_controllers.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class SocialPostListView;

// One connected Facebook page or Instagram account: the profile header and the recent posts
// with their comments and moderation; a placeholder for any other platform. Publishes no
// screen snapshot.
class AccountDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Taken over.
        std::unique_ptr<AccountDetailController> controller;
        std::unique_ptr<PostCommentsController> comments;
        // Hands a video to the side panel.
        std::function<void(const QString& url)> openVideoInPanel;
    };

    explicit AccountDetailPage(Environment environment, QWidget* parent = nullptr);
    ~AccountDetailPage() override;

    [[nodiscard]] AccountDetailController& controller() const { return *m_controller; }
    [[nodiscard]] PostCommentsController& comments() const { return *m_comments; }
    // Null for an unsupported platform.
    [[nodiscard]] SocialPostListView* postList() const { return m_posts; }

    // A post's video (http(s) only): the side panel when the window is expanded, else the player
    // over the window.
    void openVideo(const QString& url);
    void openImages(const QStringList& images, int index);

private:
    void sync();
    [[nodiscard]] QWidget* buildProfileSection();
    [[nodiscard]] QWidget* buildPlaceholder();

    std::unique_ptr<AccountDetailController> m_controller;
    std::unique_ptr<PostCommentsController> m_comments;
    Environment m_env;
    SocialPostListView* m_posts = nullptr;
};
