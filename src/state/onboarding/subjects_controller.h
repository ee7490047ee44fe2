#pragma once

#include "models/product_connection.h"
#include "state/onboarding/choice_step_controllers.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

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

// "/onboarding/subjects": what the assistant keeps an eye on. The proposed subjects start picked;
// further ones come from the catalogue; the user may type their own. Continue commits the picks
// (in the order picked), the typed subjects and, when there are any, the recorded connections and
// set-up requests; "Skip for now" commits {"skipped": true}. The connection status is read with
// the configuration and again whenever the page asks; of overlapping reads the newest counts.
// One connector connects at a time. UI thread only; lifetime as OnboardingStepController.
class SubjectsController final : public ChoiceStepController {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = "What do you want to keep an eye on?";
    static constexpr auto kCommitFailed = "Couldn't save your picks. Try again.";
    static constexpr auto kSkipFailed = "Couldn't skip. Try again.";
    static constexpr auto kConnectFailed = "Couldn't connect. Try again.";

    explicit SubjectsController(Inputs inputs, QObject* parent = nullptr);

    void bootstrap();
    // Reads both connection lists again (not while loading).
    void refreshConnections();

    // The edits announce nothing.
    void togglePick(const QString& id);
    void toggleExpanded(const QString& id);
    void toggleCatalog();
    enum class AddOutcome { added, blank, duplicate };
    // Adds the trimmed text as a typed subject, unless a subject of that name (in any case) is
    // proposed or typed already.
    AddOutcome addCustom(const QString& text);
    void removeCustom(int index);
    // One set-up request per subject label.
    bool addSetupRequest(const QString& subjectLabel, const QString& toolName,
                         const QString& category);
    void onContinue();
    void onSkip();

    // Connects the connector in the browser and records it with the subject's id once the
    // connection status says so; nothing while another connector connects.
    void connectOAuth(const SubjectConnectorEntry& connector, const QString& seedId);
    // A connector's setup page opens (the page shows it): the connector counts as connecting.
    void beginSetup(const QString& slug);
    // The setup page closed: the status is read again and the connector recorded when it shows
    // as connected.
    void finishSetup(const QString& slug, const QString& seedId);

    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QList<SubjectProposalEntry>& proposals() const { return m_proposals; }
    [[nodiscard]] const QList<SubjectProposalEntry>& catalog() const { return m_catalog; }
    [[nodiscard]] const QStringList& picks() const { return m_picks; }
    [[nodiscard]] const QSet<QString>& expanded() const { return m_expanded; }
    [[nodiscard]] const QStringList& custom() const { return m_custom; }
    [[nodiscard]] bool allowCustom() const { return m_allowCustom; }
    [[nodiscard]] bool catalogOpen() const { return m_expandCatalog; }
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
    [[nodiscard]] const std::optional<QString>& connectingSlug() const { return m_connectingSlug; }
    [[nodiscard]] bool canContinue() const;
    [[nodiscard]] bool connectorConnected(const QString& slug) const;
    [[nodiscard]] bool hasSetupRequest(const QString& subjectLabel) const;
    // What Continue sends as the step's outputs.
    [[nodiscard]] nlohmann::ordered_json continueOutputs() const;

    [[nodiscard]] static std::optional<SubjectOAuthCall> resolveOAuthCall(const QString& slug);
    [[nodiscard]] static bool slugHasNativeLaunch(const QString& slug);

Q_SIGNALS:
    // A message for the user (shown as a snack bar; `error` for the commit's failures).
    void failed(const QString& message, bool error);

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runCommit(nlohmann::ordered_json outputs, QString failure);
    QCoro::Task<void> runConnect(QString slug, SubjectOAuthCall call, QString seedId);
    QCoro::Task<void> runFinishSetup(QString slug, QString seedId);
    void recordConnected(const QString& seedId, const QString& slug);

    PendingRequest m_status;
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
};
