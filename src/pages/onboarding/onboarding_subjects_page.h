#pragma once

#include "models/product_connection.h"
#include "pages/onboarding/onboarding_choice_steps.h"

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

// One outside account that feeds a proposed subject.
struct SubjectConnectorEntry final {
    QString slug;
    QString label;
    QString rationale;
    // The service has a working integration for it.
    bool integrated = false;

    // Strict: "connected" and "perLocationCapable" must be flags when present (not kept).
    [[nodiscard]] static SubjectConnectorEntry fromJson(const nlohmann::ordered_json& json);
};

// One subject the service proposes (or offers in its catalogue).
struct SubjectProposalEntry final {
    QString id;
    QString label;
    QString category;
    QList<SubjectConnectorEntry> connectors;
    // Trimmed; none when blank.
    std::optional<QString> description;
    std::optional<QString> watchNote;

    // Strict: a present value of the wrong type fails the reading; connectors that are not
    // objects are passed over.
    [[nodiscard]] static SubjectProposalEntry fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] bool hasDetail() const { return !connectors.isEmpty() || watchNote.has_value(); }
};

// A connector the user connected from a subject's card, sent with the commit.
struct SubjectConnectedProvider final {
    QString seedId;
    QString provider;
    [[nodiscard]] bool operator==(const SubjectConnectedProvider&) const = default;
};

// A request that the service's staff set up a subject's tool, sent with the commit.
struct SubjectFdeNeed final {
    QString subjectLabel;
    std::optional<QString> toolName;
    std::optional<QString> category;
};

// How a connector of a subject is connected in the browser: the provider, and the product when
// one is asked for.
struct SubjectOAuthCall final {
    QString provider;
    std::optional<QString> product;
    [[nodiscard]] bool operator==(const SubjectOAuthCall&) const = default;
};

// "/onboarding/subjects": what the assistant keeps an eye on. The proposed subjects start
// picked; further ones come from the catalogue; the user may type their own. Continue commits
// the picks (in the order picked), the typed subjects and, when there are any, the recorded
// connections and set-up requests; "Skip for now" commits {"skipped": true}. The connection
// status is read again whenever the application returns to the foreground.
class OnboardingSubjectsPage final : public OnboardingChoiceStepPage {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = "What do you want to keep an eye on?";
    static constexpr auto kDuplicate = "You've already added that one.";
    static constexpr auto kCommitFailed = "Couldn't save your picks. Try again.";
    static constexpr auto kSkipFailed = "Couldn't skip. Try again.";
    static constexpr auto kPickHint = "Pick at least one to continue.";
    static constexpr auto kConnectFailed = "Couldn't connect. Try again.";

    explicit OnboardingSubjectsPage(Params params, QWidget* parent = nullptr);
    ~OnboardingSubjectsPage() override;

    [[nodiscard]] View view() const;
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QList<SubjectProposalEntry>& proposals() const { return m_proposals; }
    [[nodiscard]] const QList<SubjectProposalEntry>& catalog() const { return m_catalog; }
    [[nodiscard]] const QStringList& picks() const { return m_picks; }
    [[nodiscard]] const QSet<QString>& expanded() const { return m_expanded; }
    [[nodiscard]] const QStringList& custom() const { return m_custom; }
    [[nodiscard]] bool allowCustom() const { return m_allowCustom; }
    [[nodiscard]] bool catalogOpen() const { return m_expandCatalog; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const QHash<QString, bool>& connections() const { return m_connections; }
    [[nodiscard]] const QList<ProductConnection>& productConnections() const
    {
        return m_productConnections;
    }
    [[nodiscard]] const QList<SubjectConnectedProvider>& connectedProviders() const
    {
        return m_connectedProviders;
    }
    [[nodiscard]] const QList<SubjectFdeNeed>& fdeNeeds() const { return m_fdeNeeds; }
    [[nodiscard]] bool canContinue() const;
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
    void connectConnector(const SubjectConnectorEntry& connector, const SubjectProposalEntry& subject);
    // Asks for the tool's name and records one set-up request per subject label.
    void requestSetup(const SubjectProposalEntry& subject);
    [[nodiscard]] const std::optional<QString>& connectingSlug() const { return m_connectingSlug; }
    [[nodiscard]] bool connectorConnected(const QString& slug) const;
    [[nodiscard]] bool hasSetupRequest(const QString& subjectLabel) const;
    [[nodiscard]] static std::optional<SubjectOAuthCall> resolveOAuthCall(const QString& slug);
    [[nodiscard]] static bool slugHasNativeLaunch(const QString& slug);
    // The connector's name: its label, else the known name of its slug, else the slug with its
    // first character upper-cased.
    [[nodiscard]] static QString connectorName(const SubjectConnectorEntry& connector);

private:
    void render() override;
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runCommit(nlohmann::ordered_json outputs, QString failure);
    QCoro::Task<void> runConnectorConnect(SubjectConnectorEntry connector, QString seedId);
    QCoro::Task<void> runSetupRequest(QString subjectLabel, QString category);
    void recordConnected(const QString& seedId, const QString& slug);
    [[nodiscard]] QWidget* connectorRow(const SubjectConnectorEntry& connector, const SubjectProposalEntry& subject);
    [[nodiscard]] QWidget* subjectCard(const SubjectProposalEntry& entry, int position);
    [[nodiscard]] QWidget* detailArea(const SubjectProposalEntry& entry);

    QString m_title = QString::fromUtf8(kDefaultTitle);
    QList<SubjectProposalEntry> m_proposals;
    QList<SubjectProposalEntry> m_catalog;
    bool m_allowCustom = true;
    bool m_expandCatalog = false;
    QStringList m_picks;
    QSet<QString> m_expanded;
    QStringList m_custom;
    QList<SubjectFdeNeed> m_fdeNeeds;
    QList<SubjectConnectedProvider> m_connectedProviders;
    QHash<QString, bool> m_connections;
    QList<ProductConnection> m_productConnections;
    std::optional<QString> m_connectingSlug;
    bool m_saving = false;
    // Counts the connection reads; an answer older than the newest read is dropped.
    quint64 m_statusSerial = 0;
    QPointer<ElegantTextField> m_customField;
};
