#pragma once

#include "models/decision.h"
#include "models/session_context.h"
#include "state/navigation_context.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>
#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class CompetitorsSectionController;
class LeaderProfileController;
class QScrollArea;
class QVBoxLayout;

// The leader landing pages of the narrow layout. The namespace keeps this ProfilePage apart
// from the Personalize page of the profile area, which bears the same class name.
namespace LeaderLanding {

// "Set your priorities": what the assistant knows about the leader whose workspace the user
// works in and what it has been told to do, each block leading to its editor. Loads the session
// context, then the profile and instructions beside the first three standing rules. Keeps the
// instructions edited from here and saves them, putting the previous text back when a save
// fails.
class ProfilePage final : public QWidget {
    Q_OBJECT
public:
    // What the page opens and reads; an empty editor takes the application's own, the readers
    // come from the route builder (an empty one answers nothing).
    struct Environment {
        // The instruction editor; completes with the saved text, or nothing.
        std::function<QCoro::Task<std::optional<QString>>(QWidget* context, QString title,
                                                          QString text)>
            openInstructions;
        // The research-context editor; completes when it closes.
        std::function<QCoro::Task<void>(QWidget* context, QString text)> openResearchContext;
        std::function<void(QWidget* context, QString type)> openTracker;
        // The session context (the builder's: SessionContextCache).
        std::function<QCoro::Task<std::optional<SessionContext>>()> loadSession;
        // The signed-in user's id (the builder's: AuthService's user).
        std::function<QString()> userId;
        // The competitors section's controller (the builder's, over the shared client); empty:
        // no section.
        std::function<std::unique_ptr<CompetitorsSectionController>()> competitors;
    };

    explicit ProfilePage(NavigationContext navigation, Environment environment = {},
                         QWidget* parent = nullptr);
    ~ProfilePage() override;

    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] bool isLoadingDecisions() const;
    [[nodiscard]] const QMap<QString, QString>& prompts() const;
    [[nodiscard]] const nlohmann::ordered_json& profile() const;
    [[nodiscard]] const QList<Decision>& decisions() const;
    // The content column, rebuilt on every change of state.
    [[nodiscard]] QWidget* content() const { return m_content; }

    // The editors this page opens.
    QCoro::Task<void> openInstructions(QString key, QString title);
    QCoro::Task<void> openResearchContext();
    void openTracker(const QString& type);

    // The name the identity card shows.
    [[nodiscard]] QString displayName() const;
    // The research context as shown: cut to 200 characters and "..." when longer.
    [[nodiscard]] static QString researchPreview(const QString& text);

private:
    void rebuild();

    [[nodiscard]] NavigationContext navigation() const;
    [[nodiscard]] bool allows(const QString& permission) const;
    [[nodiscard]] QString profileText(const char* key) const;
    [[nodiscard]] QWidget* buildUserInfo();
    [[nodiscard]] QWidget* buildResearchContextSection();
    [[nodiscard]] QWidget* buildIconGridSection(const QString& title, bool trackers);
    [[nodiscard]] QWidget* buildCategoryDivider(const QString& label, bool muted) const;
    [[nodiscard]] QWidget* buildDecisionsSection();
    [[nodiscard]] QWidget* buildRelevanceSection();
    void goHome();

    NavigationContext m_navigation;
    Environment m_env;
    // The session, the profile, the instructions and the rules, with their reads.
    LeaderProfileController* m_controller = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_content;
};

} // namespace LeaderLanding
