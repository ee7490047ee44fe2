#pragma once

#include "models/json_object.h"
#include "models/session_context.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppScaffold;
class Composer;
class DecisionDraftDetail;
class HeightReporter;
class PendingActionDetailController;
class ScreenFrame;
class QScrollArea;
class QStackedWidget;
class SingleEntityScreenContext;
class TeamContextViewModel;

// The page of one action awaiting the user's decision ("/pending-action/:id"): loads the record,
// shows the content of its action type (or the placeholder, or the error with "Try Again"),
// decides through the content's buttons and reloads after every decision; it never closes
// itself. Direct-message and comment replies that are still pending get the bottom composer.
// The open action is published to the assistant under "pending_actions.detail".
class PendingActionDetailPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSourceId = "pending_actions.detail";

    // What the page reads of the application; each empty member takes the default.
    struct Environment {
        // Opens a route on top of the page (default: NavigationSink::push).
        std::function<void(const QString& location)> push;
        // Hands an address to the system (default: QDesktopServices); true when it was taken.
        std::function<bool(const QUrl& url)> openExternal;
        std::function<void(const QString& text)> copyToClipboard;
        // The cached session context (default: none; the route builder passes the
        // authentication service's).
        std::function<std::optional<SessionContext>()> session;
        // The active team workspace; none counts as acting for oneself.
        QPointer<const TeamContextViewModel> team;
        // Where downloads land (default: the documents folder).
        std::function<QString()> documentsFolder;
        // The app-wide screen context (default: none, nothing is published).
        ScreenContextRegistrar::Lookup screenContext;
    };

    PendingActionDetailPage(QString id, QString path, Environment environment = {},
                            QWidget* parent = nullptr);
    ~PendingActionDetailPage() override;

    [[nodiscard]] PendingActionDetailController& controller() const { return *m_controller; }
    // The content now shown (placeholder, error view or the typed content).
    [[nodiscard]] QWidget* currentContent() const;
    // The bottom composer; null while it is not offered.
    [[nodiscard]] Composer* composer() const;
    [[nodiscard]] QScrollArea* scrollArea() const;
    // The owner of the workspace decides calendar actions: the home context above the page when
    // there is one, else the session (an own workspace) and the team context (none active).
    [[nodiscard]] bool isCalendarLeader() const;
    // The inset the content leaves at its bottom for the composer.
    [[nodiscard]] double composerBottomPadding() const;
    [[nodiscard]] const SingleEntityScreenContext& screenContext() const
    {
        return *m_screenContext;
    }

    // The assistant's view of the record ("id" is the id the page was opened with).
    [[nodiscard]] JsonObject serialize() const;

    // The decline dialog of generalized decisions and of broadcasts.
    void showRejectDialog(bool broadcast);
    void dismissKeyboard();
    // "What should I change?" of a decision draft.
    void promptForDecisionDraftRefine();
    // The decision-draft detail while the record is one; null otherwise.
    [[nodiscard]] DecisionDraftDetail* decisionDraftDetail() const;

Q_SIGNALS:
    void composerFocusChanged(bool focused);

private:
    // Puts the record's content in the content's scroll area anew, at the same scroll offset.
    void fillContent();
    void rebuildComposer();
    void placeComposer();
    void openPlatform();
    void openLink(const QString& url);
    void onComposerHeight(double height);
    void onFocusChanged(QWidget* now);
    // `inner` inside the page's margins, over the composer's room; a stretch below it unless it
    // `fills` the height.
    [[nodiscard]] QWidget* holderFor(QWidget* inner, bool fills);
    // A phase's scroll area (the page's from now on), holding `inner` when given.
    [[nodiscard]] QWidget* scrolledPhase(QWidget* inner, bool fills);
    // Takes the decision draft's detail out of the content that is about to go.
    void keepDecisionDraft();
    [[nodiscard]] QWidget* buildDecisionDraftContent();

    QString m_id;
    Environment m_env;
    std::unique_ptr<PendingActionDetailController> m_controller;
    ScreenFrame* m_frame = nullptr;
    AppScaffold* m_scaffold = nullptr;
    QWidget* m_body = nullptr;
    QPointer<QScrollArea> m_scroll;
    QPointer<HeightReporter> m_composerHost;
    QPointer<Composer> m_composer;
    // Kept across rebuilds: the detail's own state (its ambiguity choice, errors, an entry)
    // outlives a reload of the action.
    QPointer<DecisionDraftDetail> m_decisionDraft;
    double m_composerHeight = 0;
    bool m_composerHasFocus = false;
    // Last: destroyed first, so the registration is cleared before the record goes.
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
