#pragma once

#include "models/product_connection.h"
#include "pages/onboarding/onboarding_choice_steps.h"
#include "state/onboarding/subjects_controller.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <optional>

class ElegantTextField;

// "/onboarding/subjects": what the assistant keeps an eye on. The proposed subjects start
// picked; further ones come from the catalogue; the user may type their own. Continue commits
// the picks (in the order picked), the typed subjects and, when there are any, the recorded
// connections and set-up requests; "Skip for now" commits {"skipped": true}. The connection
// status is read again whenever the application returns to the foreground. The state lives in
// the controller.
class OnboardingSubjectsPage final : public OnboardingChoiceStepPage {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = SubjectsController::kDefaultTitle;
    static constexpr auto kDuplicate = "You've already added that one.";
    static constexpr auto kCommitFailed = SubjectsController::kCommitFailed;
    static constexpr auto kSkipFailed = SubjectsController::kSkipFailed;
    static constexpr auto kPickHint = "Pick at least one to continue.";
    static constexpr auto kConnectFailed = SubjectsController::kConnectFailed;

    using Params = OnboardingPlanStepParams<SubjectsController>;

    explicit OnboardingSubjectsPage(Params params, QWidget* parent = nullptr);
    ~OnboardingSubjectsPage() override;

    [[nodiscard]] SubjectsController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const QString& title() const { return m_controller->title(); }
    [[nodiscard]] const QList<SubjectProposalEntry>& proposals() const
    {
        return m_controller->proposals();
    }
    [[nodiscard]] const QList<SubjectProposalEntry>& catalog() const
    {
        return m_controller->catalog();
    }
    [[nodiscard]] const QStringList& picks() const { return m_controller->picks(); }
    [[nodiscard]] const QSet<QString>& expanded() const { return m_controller->expanded(); }
    [[nodiscard]] const QStringList& custom() const { return m_controller->custom(); }
    [[nodiscard]] bool allowCustom() const { return m_controller->allowCustom(); }
    [[nodiscard]] bool catalogOpen() const { return m_controller->catalogOpen(); }
    [[nodiscard]] bool isSaving() const { return m_controller->isCommitting(); }
    [[nodiscard]] const QHash<QString, bool>& connections() const
    {
        return m_controller->connections();
    }
    [[nodiscard]] const QList<ProductConnection>& productConnections() const
    {
        return m_controller->productConnections();
    }
    [[nodiscard]] const QList<SubjectConnectedProvider>& connectedProviders() const
    {
        return m_controller->connectedProviders();
    }
    [[nodiscard]] const QList<SubjectFdeNeed>& fdeNeeds() const { return m_controller->fdeNeeds(); }
    [[nodiscard]] bool canContinue() const { return m_controller->canContinue(); }
    [[nodiscard]] ElegantTextField* customField() const;
    // What Continue sends as the step's outputs.
    [[nodiscard]] nlohmann::ordered_json continueOutputs() const;

    void bootstrap();
    void togglePick(const QString& id);
    void toggleExpanded(const QString& id);
    void toggleCatalog();
    // Adds the field's trimmed text as a typed subject.
    void addCustomItem();
    void removeCustom(int index);
    void onContinue();
    void onSkip();
    // Reads both connection lists again (not while loading); the newest read's answer stands.
    void refreshConnections();

    // The connectors of an open subject card. Connect runs the connector's sign-in or setup
    // page (one at a time) and records the connection with the subject's id; a connector the
    // client cannot connect asks the service's staff instead.
    void connectConnector(const SubjectConnectorEntry& connector,
                          const SubjectProposalEntry& subject);
    // Asks for the tool's name and records one set-up request per subject label.
    void requestSetup(const SubjectProposalEntry& subject);
    [[nodiscard]] const std::optional<QString>& connectingSlug() const
    {
        return m_controller->connectingSlug();
    }
    [[nodiscard]] bool connectorConnected(const QString& slug) const
    {
        return m_controller->connectorConnected(slug);
    }
    [[nodiscard]] bool hasSetupRequest(const QString& subjectLabel) const
    {
        return m_controller->hasSetupRequest(subjectLabel);
    }
    [[nodiscard]] static std::optional<SubjectOAuthCall> resolveOAuthCall(const QString& slug)
    {
        return SubjectsController::resolveOAuthCall(slug);
    }
    [[nodiscard]] static bool slugHasNativeLaunch(const QString& slug)
    {
        return SubjectsController::slugHasNativeLaunch(slug);
    }
    // The connector's name: its label, else the known name of its slug, else the slug with its
    // first character upper-cased.
    [[nodiscard]] static QString connectorName(const SubjectConnectorEntry& connector);

private:
    void render() override;
    QCoro::Task<void> runSetupPage(QWidget* setup, QString slug, QString seedId);
    QCoro::Task<void> runSetupRequest(QString subjectLabel, QString category);
    [[nodiscard]] QWidget* connectorRow(const SubjectConnectorEntry& connector,
                                        const SubjectProposalEntry& subject);
    [[nodiscard]] QWidget* subjectCard(const SubjectProposalEntry& entry, int position);
    [[nodiscard]] QWidget* detailArea(const SubjectProposalEntry& entry);

    SubjectsController* m_controller = nullptr;
    QPointer<ElegantTextField> m_customField;
    // The subjects whose detail the last drawing showed open: a card drawn again turns its
    // chevron and fades its detail in only when it has just opened.
    QSet<QString> m_drawnOpen;
    static constexpr int kChevronTurnMs = 150;
    static constexpr int kDetailFadeMs = 200;
};
