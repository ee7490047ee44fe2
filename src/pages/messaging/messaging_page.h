#pragma once

#include "models/social_conversation.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ActiveScreenContext;
class ContextualListView;
class ElegantListControls;
class MessagingInboxController;
class QVBoxLayout;
class ScreenFrame;

// "Messaging": the direct messages of every connected Facebook Page, Instagram account and the
// WhatsApp number in one list, newest first, with platform and account pills; a row opens its
// thread on top of the list. The page publishes a screen snapshot of the rows it shows.
class MessagingPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Default: NavigationSink::push.
        std::function<void(const QString& location)> push;
        std::function<ActiveScreenContext*()> screenContext;
    };

    explicit MessagingPage(Environment environment = {}, QWidget* parent = nullptr);
    ~MessagingPage() override;

    [[nodiscard]] MessagingInboxController& controller() const { return *m_controller; }
    [[nodiscard]] ElegantListControls* listControls() const { return m_controls; }
    // The state shown: "loading", "error", "skeleton", "comingSoon", "list" or "empty".
    [[nodiscard]] const QString& shownState() const { return m_shown; }
    [[nodiscard]] QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildRow(const SocialConversation& conversation);
    [[nodiscard]] QWidget* skeleton();
    void rebuildControls();
    void publishSnapshot();
    void parkControls();
    // The side margin of the rows now: the controls' card's gutter on a wide window, else 16.
    [[nodiscard]] int gutter() const;
    // A column of a phase; its rows stand in insets of the gutter (addInset).
    [[nodiscard]] QWidget* phaseColumn();
    void addInset(QWidget* box, QWidget* content, int stretch = 0,
                  Qt::Alignment alignment = {}) const;

    Environment m_env;
    MessagingInboxController* m_controller = nullptr;
    ScreenFrame* m_frame = nullptr;
    ContextualListView* m_snapshot = nullptr;
    // Lives in the content phase; parked, hidden, on the page while another phase shows.
    ElegantListControls* m_controls = nullptr;
    QPointer<QWidget> m_content;
    QString m_shown;
    // The side margin of the rows, that of the controls' card.
    int m_gutter = -1;
};
