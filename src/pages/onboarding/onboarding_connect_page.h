#pragma once

#include "models/onboarding_walker_records.h"
#include "models/product_connection.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class VerticalOnboardingProvider;

// How the connect steps show a provider: its label ("X", "LinkedIn", ...; an unknown key with
// its first character upper-cased, "Account" for an empty one).
namespace OnboardingConnectChrome {
[[nodiscard]] QString label(const QString& provider);
[[nodiscard]] QString fallbackName(const QString& provider);
// "grow-audience" -> "Grow audience": every "-" and "_" a space, the first character upper-cased.
[[nodiscard]] QString achievementLabel(const QString& type);
} // namespace OnboardingConnectChrome

// The persona providers that connect through another provider's sign-in with a named product,
// and the product connection that tells whether they are connected.
struct OnboardingOAuthTarget final {
    QString provider;
    QString product;
    QString countedProduct;
    // "whatsapp", "instagram" and "youtube"; none for any other provider.
    [[nodiscard]] static std::optional<OnboardingOAuthTarget> of(const QString& personaProvider);
};

// What the connect and conditional-connect steps share: the connection status, read again
// whenever the application returns to the foreground (only the newest read counts), one
// sign-in in the browser at a time, and the commit that hands back to the walker.
class OnboardingConnectStepPage : public OnboardingPlanStepPage {
public:
    [[nodiscard]] bool isCommitting() const { return m_committing; }
    [[nodiscard]] const std::optional<QString>& connectingProvider() const { return m_connecting; }

    // Starts the sign-in of `provider` unless one is running.
    void handleConnect(const QString& provider);
    // Reads the connection status again (not while loading).
    void refreshConnections();

protected:
    OnboardingConnectStepPage(Params params, QWidget* parent);

    virtual QCoro::Task<void> runRefresh() = 0;
    virtual QCoro::Task<void> runConnect(QString provider) = 0;
    virtual void render() = 0;
    // Sends the step's commit made by `commit`: the walker follows when it landed; otherwise
    // the step stays as it was and shows `failure`, so that the user can try again.
    QCoro::Task<void> commitStep(std::function<QCoro::Task<void>()> commit, QString failure);

    QHash<QString, bool> m_connections;
    // Counts the connection reads; an answer older than the newest read is dropped.
    quint64 m_statusSerial = 0;
    bool m_committing = false;
    std::optional<QString> m_connecting;
};

// "/onboarding/connect": the accounts that suit the user's persona, connected one at a time in
// the browser; a connected LinkedIn asks which page the assistant reads. Continue needs every
// required account, one of each "atLeastOneOf" group and a confirmed LinkedIn page when one is
// asked for; it commits the connected providers. Skip commits an empty list as skipped. Back
// goes to the walker, or to the persona pick when the service has no earlier step. The
// connection status is read again whenever the application returns to the foreground.
class OnboardingConnectPage final : public OnboardingConnectStepPage {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = "Couldn't connect. Try again.";
    static constexpr auto kSaveFailed = "Couldn't save. Try again.";
    static constexpr auto kBackFailed = "Couldn't go back. Try again.";
    static constexpr auto kCompanySaveFailed = "Couldn't save that choice. Please try again.";
    static constexpr auto kReadingPosts = "Reading your recent posts now.";
    static constexpr std::chrono::milliseconds kJustConnectedFor{3200};

    struct Params : OnboardingPlanStepPage::Params {
        // The onboarding selections, for the profession type of the picked role; null: "OTHER".
        const VerticalOnboardingProvider* provider = nullptr;
    };

    enum class View { loading, loadFailed, empty, ready };

    explicit OnboardingConnectPage(Params params, QWidget* parent = nullptr);
    ~OnboardingConnectPage() override;

    [[nodiscard]] View view() const;
    [[nodiscard]] const QList<PersonaConnectionEntry>& entries() const { return m_entries; }
    [[nodiscard]] bool isConnected(const QString& provider) const;
    [[nodiscard]] bool canContinue() const;
    [[nodiscard]] QString continueHint() const;
    [[nodiscard]] const std::optional<QString>& justConnected() const { return m_justConnected; }
    [[nodiscard]] bool companyChoiceNeeded() const { return m_companyNeeded; }
    [[nodiscard]] bool companyConfirmed() const { return m_companyConfirmed; }
    [[nodiscard]] const std::optional<QString>& selectedSlug() const { return m_selectedSlug; }
    [[nodiscard]] QString professionType() const;

    void bootstrap();
    void selectCompany(const QString& slug);
    void confirmCompany();
    void onContinue();
    void onSkip();
    void goBack();

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runRefresh() override;
    QCoro::Task<void> runConnect(QString provider) override;
    QCoro::Task<void> runCompanies();
    QCoro::Task<void> runConfirmCompany(QString slug);
    QCoro::Task<void> runCommit(QStringList providers, bool skipped);
    QCoro::Task<void> runGoBack();
    void fetchCompanies();
    void render() override;
    [[nodiscard]] QWidget* providerTile(const PersonaConnectionEntry& entry);
    [[nodiscard]] QWidget* companyPicker();
    [[nodiscard]] QStringList connectedProviders() const;

    const VerticalOnboardingProvider* m_provider = nullptr;
    QList<PersonaConnectionEntry> m_entries;
    QList<ProductConnection> m_products;
    bool m_goingBack = false;
    bool m_scrapeStarted = false;
    std::optional<QString> m_justConnected;
    quint64 m_clearHandle = 0;
    bool m_companyLoading = false;
    bool m_companyNeeded = false;
    QList<LinkedInCompanyOption> m_companyOptions;
    std::optional<QString> m_selectedSlug;
    bool m_companyConfirmed = false;
    std::optional<QString> m_companyError;
    bool m_companySaving = false;
};

// "/onboarding/conditional-connect": the accounts the picked outcomes rely on that are not
// connected yet. Native gaps connect in the browser (a gap is covered when another gap of its
// "satisfyGroup" is connected); assisted gaps are requested from the service's staff. Continue
// needs every native gap satisfied. With no gaps the page commits once and returns to the
// walker; when that commit fails it shows the failure with Retry instead of going back.
class OnboardingConditionalConnectPage final : public OnboardingConnectStepPage {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = "Couldn't connect. Try again.";
    static constexpr auto kRequestFailed = "Couldn't send the request. Try again.";
    static constexpr auto kSaveFailed = "Couldn't save. Try again.";
    static constexpr auto kEmptyCommitFailed = "We couldn't save this step yet.";

    using Params = OnboardingPlanStepPage::Params;
    enum class View { loading, loadFailed, emptyFailed, empty, ready };

    explicit OnboardingConditionalConnectPage(Params params, QWidget* parent = nullptr);
    ~OnboardingConditionalConnectPage() override;

    [[nodiscard]] View view() const;
    [[nodiscard]] const QList<ConditionalConnectionGap>& gaps() const { return m_gaps; }
    [[nodiscard]] bool isConnected(const QString& provider) const;
    [[nodiscard]] QSet<QString> satisfiedGroups() const;
    [[nodiscard]] bool isCovered(const ConditionalConnectionGap& gap) const;
    [[nodiscard]] bool allGapsSatisfied() const;
    [[nodiscard]] bool isRequested(const ConditionalConnectionGap& gap) const;
    [[nodiscard]] QStringList selectedProviders() const;

    void bootstrap();
    void requestAssisted(const QString& category);
    void onContinue();
    void onSkip();

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runRefresh() override;
    QCoro::Task<void> runConnect(QString provider) override;
    QCoro::Task<void> runAssisted(QString category);
    QCoro::Task<void> runCommitEmpty();
    QCoro::Task<void> runCommit(bool skipped);
    void render() override;
    [[nodiscard]] QWidget* gapTile(const ConditionalConnectionGap& gap);
    [[nodiscard]] QWidget* assistedTile(const ConditionalConnectionGap& gap);
    [[nodiscard]] bool isBusy() const { return m_connecting || m_requesting; }

    QList<ConditionalConnectionGap> m_gaps;
    bool m_emptyCommitFailed = false;
    std::optional<QString> m_requesting;
    QSet<QString> m_requested;
};
