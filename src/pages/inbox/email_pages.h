#pragma once

#include "models/email_thread.h"
#include "state/email_inbox_controller.h"
#include "state/inbox/email_thread_controller.h"
#include "theme/ui/elegant/elegant_list_controls.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActiveScreenContext;
class ContextualListView;
class ElegantListControls;
class QVBoxLayout;
class ScreenFrame;

// "Emails": the threads of the connected mail accounts, an account pill (Gmail, Outlook) and
// an attention pill over the rows; "Show older" asks for the next cursor page. A row opens its
// drafted reply's pending action when it has one, else the thread page. Writes nothing.
class EmailsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Default: NavigationSink::push.
        std::function<void(const QString& location)> push;
        std::function<ActiveScreenContext*()> screenContext;
        // The page's state; required. The page takes it over and starts its first load.
        std::unique_ptr<EmailInboxController> controller;
    };

    explicit EmailsPage(Environment environment = {}, QWidget* parent = nullptr);
    ~EmailsPage() override;

    [[nodiscard]] EmailInboxController& controller() const { return *m_controller; }
    [[nodiscard]] ElegantListControls* listControls() const { return m_controls; }
    // The phase shown: the placeholder rows or the controls over the rows.
    [[nodiscard]] QWidget* content() const { return m_content; }
    // Where a tap on a thread row goes.
    [[nodiscard]] static QString locationFor(const EmailThread& thread);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildControls();
    void publishSnapshot();
    [[nodiscard]] QWidget* buildLoading();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildRow(const EmailThread& thread);
    // The side gutter of the rows: that of the controls' card on a wide window, else none.
    [[nodiscard]] int gutter() const;
    // A column of a phase, its margins for the gutter now.
    [[nodiscard]] QWidget* phaseColumn();
    void fitColumn(QWidget* box) const;
    // Adds `content` to the column in the gutter (in an inset of its own when there is one, or
    // when `kept`).
    void addInset(QWidget* box, QWidget* content, int stretch = 0, Qt::Alignment alignment = {},
                  bool kept = false) const;

    Environment m_env;
    int m_gutter = -1;
    std::unique_ptr<EmailInboxController> m_controller;
    ScreenFrame* m_frame = nullptr;
    ContextualListView* m_snapshot = nullptr;
    // Lives in the content phase; parked, hidden, on the page while the rows load.
    QPointer<ElegantListControls> m_controls;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_loading;
};

// One e-mail thread at "/emails/:threadKey": its messages in the service's order and, when a
// reply is drafted, a banner that leads to it; "This conversation is no longer here" when the
// service has no such thread. Loads once.
class EmailThreadPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::function<void(const QString& location)> push;
        // The thread's state; required. The page takes it over and starts its load.
        std::unique_ptr<EmailThreadController> controller;
    };

    explicit EmailThreadPage(Environment environment, QWidget* parent = nullptr);
    ~EmailThreadPage() override;

    [[nodiscard]] EmailThreadController& controller() const { return *m_controller; }
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] const std::optional<EmailThreadDetail>& detail() const;
    [[nodiscard]] QString title() const;
    // The thread's messages; null while they load or when the thread is gone.
    [[nodiscard]] QWidget* content() const { return m_content; }

private:
    [[nodiscard]] QWidget* buildContent();

    Environment m_env;
    std::unique_ptr<EmailThreadController> m_controller;
    ScreenFrame* m_frame = nullptr;
    QPointer<QWidget> m_content;
};
