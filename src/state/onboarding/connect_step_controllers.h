#pragma once

#include "models/oauth_asset_picker_result.h"
#include "models/onboarding_walker_records.h"
#include "models/product_connection.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class VerticalOnboardingProvider;

// The persona providers that connect through another provider's sign-in with a named product,
// and the product connection that tells whether they are connected.
struct OnboardingOAuthTarget final {
    QString provider;
    QString product;
    QString countedProduct;
    // "whatsapp", "instagram" and "youtube"; none for any other provider.
    [[nodiscard]] static std::optional<OnboardingOAuthTarget> of(const QString& personaProvider);
};

// What the connect and conditional-connect steps share: the connection status (of overlapping
// reads the newest counts), one sign-in in the browser at a time, and the commit that leaves
// for the walker. UI thread only; lifetime as OnboardingStepController.
class ConnectStepController : public OnboardingStepController {
    Q_OBJECT
public:
    // From a commit's start until the page leaves (it stays set once the commit landed).
    [[nodiscard]] bool isCommitting() const { return m_commit.isPending() || m_landed; }
    [[nodiscard]] const std::optional<QString>& connectingProvider() const { return m_connecting; }
    [[nodiscard]] const QHash<QString, bool>& connections() const { return m_connections; }

    // Starts the sign-in of `provider` unless one is running.
    void handleConnect(const QString& provider);
    // Reads the connection status again (not while loading).
    void refreshConnections();

Q_SIGNALS:
    // A message for the user (shown as a snack bar; `error` for the failures of a commit or a
    // request).
    void failed(const QString& message, bool error);

protected:
    using OnboardingStepController::OnboardingStepController;

    virtual QCoro::Task<void> runRefresh() = 0;
    virtual QCoro::Task<void> runConnect(QString provider) = 0;
    // Sends the step's commit made by `commit`: the walker follows when it landed; otherwise the
    // step stays as it was and `failure` is announced, so that the user can try again.
    QCoro::Task<void> commitStep(std::function<QCoro::Task<void>()> commit, QString failure);

    // How a sign-in ended: the sign-in's answer with the status read after it, or the failure's
    // text.
    template <typename Status> struct SignIn {
        std::optional<QMap<QString, QString>> result;
        QString failure;
        Status status;
    };

    PendingRequest m_status;
    PendingRequest m_commit;
    QHash<QString, bool> m_connections;
    std::optional<QString> m_connecting;

private:
    bool m_landed = false;
};

// "/onboarding/connect": the accounts that suit the user's persona, connected one at a time in
// the browser; a connected LinkedIn asks which page the assistant reads. Continue needs every
// required account, one of each "atLeastOneOf" group and a confirmed LinkedIn page when one is
// asked for; it commits the connected providers. Skip commits an empty list as skipped. Back
// goes to the walker, or to the persona pick when the service has no earlier step.
class ConnectController final : public ConnectStepController {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = "Couldn't connect. Try again.";
    static constexpr auto kSaveFailed = "Couldn't save. Try again.";
    static constexpr auto kBackFailed = "Couldn't go back. Try again.";
    static constexpr auto kCompanySaveFailed = "Couldn't save that choice. Please try again.";
    static constexpr std::chrono::milliseconds kJustConnectedFor{3200};

    // Offers the page picker that may follow a connection (over the page) and tells how it
    // closed.
    using AssetPicker =
        std::function<QCoro::Task<OAuthAssetPickerResult>(QMap<QString, QString> result)>;

    struct Inputs : OnboardingStepController::Inputs {
        // The onboarding selections, for the profession type of the picked role; null: "OTHER".
        const VerticalOnboardingProvider* provider = nullptr;
    };

    explicit ConnectController(Inputs inputs, QObject* parent = nullptr);
    ~ConnectController() override;

    // The page's picker; without one none is offered.
    void setAssetPicker(AssetPicker picker) { m_assetPicker = std::move(picker); }

    void bootstrap();
    // The edits announce nothing.
    void selectCompany(const QString& slug);
    void confirmCompany();
    void onContinue();
    void onSkip();
    void goBack();

    [[nodiscard]] const QList<PersonaConnectionEntry>& entries() const { return m_entries; }
    [[nodiscard]] bool isConnected(const QString& provider) const;
    [[nodiscard]] QStringList connectedProviders() const;
    [[nodiscard]] bool canContinue() const;
    [[nodiscard]] QString continueHint() const;
    [[nodiscard]] const std::optional<QString>& justConnected() const { return m_justConnected; }
    [[nodiscard]] bool isCompanyLoading() const { return m_company.isPending(); }
    [[nodiscard]] bool companyChoiceNeeded() const { return m_companyNeeded; }
    [[nodiscard]] bool companyConfirmed() const { return m_companyConfirmed; }
    [[nodiscard]] const QList<LinkedInCompanyOption>& companyOptions() const
    {
        return m_companyOptions;
    }
    [[nodiscard]] const std::optional<QString>& selectedSlug() const { return m_selectedSlug; }
    [[nodiscard]] const std::optional<QString>& companyError() const { return m_companyError; }
    [[nodiscard]] bool isCompanySaving() const { return m_companySave.isPending(); }
    [[nodiscard]] QString professionType() const;

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runRefresh() override;
    QCoro::Task<void> runConnect(QString provider) override;
    QCoro::Task<void> runCompanies();
    QCoro::Task<void> runConfirmCompany(QString slug);
    QCoro::Task<void> runGoBack();
    void fetchCompanies();
    // Asks the service to read the user's posts: not aborted with the step, the reading runs on
    // the service whether or not the user stays.
    void triggerScrape();

    const VerticalOnboardingProvider* m_provider = nullptr;
    AssetPicker m_assetPicker;
    PendingRequest m_company;
    PendingRequest m_companySave;
    PendingRequest m_back;
    bool m_leftBack = false;
    QList<PersonaConnectionEntry> m_entries;
    QList<ProductConnection> m_products;
    bool m_scrapeStarted = false;
    std::optional<QString> m_justConnected;
    quint64 m_clearHandle = 0;
    bool m_companyNeeded = false;
    QList<LinkedInCompanyOption> m_companyOptions;
    std::optional<QString> m_selectedSlug;
    bool m_companyConfirmed = false;
    std::optional<QString> m_companyError;
};

// "/onboarding/conditional-connect": the accounts the picked outcomes rely on that are not
// connected yet. Native gaps connect in the browser (a gap is covered when another gap of its
// "satisfyGroup" is connected); assisted gaps are requested from the service's staff. Continue
// needs every native gap satisfied. With no gaps the step commits once and leaves for the
// walker; when that commit fails it shows the failure with Retry instead.
class ConditionalConnectController final : public ConnectStepController {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = "Couldn't connect. Try again.";
    static constexpr auto kRequestFailed = "Couldn't send the request. Try again.";
    static constexpr auto kSaveFailed = "Couldn't save. Try again.";

    explicit ConditionalConnectController(Inputs inputs, QObject* parent = nullptr);
    ~ConditionalConnectController() override;

    void bootstrap();
    // Sends the request for an assisted gap's category; nothing while one is sent.
    void requestAssisted(const QString& category);
    void onContinue();
    void onSkip();

    [[nodiscard]] const QList<ConditionalConnectionGap>& gaps() const { return m_gaps; }
    [[nodiscard]] bool hasEmptyCommitFailed() const { return m_emptyCommitFailed; }
    [[nodiscard]] const std::optional<QString>& requestingCategory() const { return m_requesting; }
    [[nodiscard]] bool isBusy() const { return m_connecting || m_requesting; }
    [[nodiscard]] bool isConnected(const QString& provider) const;
    [[nodiscard]] QSet<QString> satisfiedGroups() const;
    [[nodiscard]] bool isCovered(const ConditionalConnectionGap& gap) const;
    [[nodiscard]] bool allGapsSatisfied() const;
    [[nodiscard]] bool isRequested(const ConditionalConnectionGap& gap) const;
    [[nodiscard]] QStringList selectedProviders() const;

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runRefresh() override;
    QCoro::Task<void> runConnect(QString provider) override;
    QCoro::Task<void> runAssisted(QString category);
    QCoro::Task<void> runCommitEmpty();

    QList<ConditionalConnectionGap> m_gaps;
    bool m_emptyCommitFailed = false;
    std::optional<QString> m_requesting;
    QSet<QString> m_requested;
};
