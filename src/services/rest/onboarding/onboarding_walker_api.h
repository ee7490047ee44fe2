#pragma once

#include "models/onboarding_walker_records.h"
#include "models/walker_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <memory>
#include <chrono>
#include <optional>

class DioClient;

// The client side of the service-led onboarding walk: one operation per endpoint, replies read
// strictly into the walker records. Holds only its HTTP client (the onboarding demonstration's
// while one runs, else the shared one: the caller passes OnboardingHttpOverride::clientOrShared()
// once, when its page is made) and caches nothing.
//
// Failures of the HTTP client reach the caller unchanged (the client shows its own toasts). A
// reply that is not an object where one is required fails as a DioException whose message is
// the operation's fixed text followed by what the body was (its JSON type and size), never the
// body itself. A present value of the wrong type fails the reading (JsonReadError). Ids taken
// into a path are percent-encoded; an empty id, "." or ".." fails before anything is sent.
// The operations marked "never fails" swallow every failure.
class OnboardingWalkerApi final {
public:
    using Json = nlohmann::ordered_json;

    // Per-request time-outs passed to the HTTP client; unset members keep its defaults.
    struct RequestOptions {
        std::optional<std::chrono::milliseconds> connectTimeout;
        std::optional<std::chrono::milliseconds> sendTimeout;
        std::optional<std::chrono::milliseconds> receiveTimeout;
    };

    explicit OnboardingWalkerApi(DioClient& client);

    // GET "/onboarding/state".
    [[nodiscard]] QCoro::Task<WalkerState> getState() const;
    // POST "/onboarding/substep/<module>/<substep>/commit" with {"editedOutputs": ...} and
    // "status" after it when given. The reply object, or {} when the reply is not an object.
    [[nodiscard]] QCoro::Task<Json> commitSubstep(Json editedOutputs, QString moduleId,
                                                  QString substepId,
                                                  std::optional<RequestOptions> options = {},
                                                  std::optional<QString> status = {}) const;
    // POST "/onboarding/walker/back": false on 204 or an empty body, else true.
    [[nodiscard]] QCoro::Task<bool> goBack() const;
    // POST "/onboarding/complete".
    [[nodiscard]] QCoro::Task<WalkerCompletion> complete() const;
    // PUT "/onboarding/step/introduction".
    [[nodiscard]] QCoro::Task<void> markIntroComplete(std::optional<Json> data = {}) const;
    // POST "/onboarding/substep/<module>/<substep>/generate" with {}.
    [[nodiscard]] QCoro::Task<SubstepGenerateResult> generateSubstep(QString moduleId,
                                                                     QString substepId) const;
    // POST "/onboarding/substep/research/<substep>/generate" with {"async": true} (and
    // "force": true): 202 is generating, "status": "failed" is failed, else ready.
    [[nodiscard]] QCoro::Task<SubstepGenerateAsyncResult>
    generateSubstepAsync(bool force, QString substepId) const;
    // POST "/onboarding/substep/module-picker/picker/generate" with {}.
    [[nodiscard]] QCoro::Task<ModulePickerCatalog> generateModulePicker() const;
    // GET "/onboarding/config/substeps/research?professionType=...".
    [[nodiscard]] QCoro::Task<QList<ResearchSubstepEntry>>
    listResearchSubsteps(QString professionType) const;
    // GET "/onboarding/persona-connections?professionType=...".
    [[nodiscard]] QCoro::Task<QList<PersonaConnectionEntry>>
    listPersonaConnections(QString professionType) const;
    // GET "/onboarding/identity-hint". Never fails: none for an empty hint or any failure.
    [[nodiscard]] QCoro::Task<std::optional<IdentityHint>> getIdentityHint() const;
    // PATCH "/onboarding/research-context/identity". Never fails (logs and swallows).
    [[nodiscard]] QCoro::Task<void> patchResearchContextIdentity(Json context) const;
    // The same request; its failures reach the caller, so that a context the service did not
    // store is not taken as sent.
    [[nodiscard]] QCoro::Task<void> sendResearchContextIdentity(Json context) const;
    // GET "/onboarding/ingestion-status". Never fails: an empty list for any failure.
    [[nodiscard]] QCoro::Task<QList<IngestionConnectorStatus>> getIngestionStatus() const;
    // GET "/onboarding/linkedin/companies".
    [[nodiscard]] QCoro::Task<LinkedInCompanyAnchor> getLinkedInCompanies() const;
    // POST "/onboarding/linkedin/select-company" with {"slug": slug}.
    [[nodiscard]] QCoro::Task<void> selectLinkedInCompany(QString slug) const;
    // POST "/onboarding/scrape/trigger". Never fails (logs and swallows).
    [[nodiscard]] QCoro::Task<void> triggerScrape() const;
    // POST "/onboarding/assisted-connect" with {"category": category}.
    [[nodiscard]] QCoro::Task<void> requestAssistedConnect(QString category) const;
    // Commits "connect"/"connect": {"selectedProviders": [...]} and "skipped": true when skipped.
    [[nodiscard]] QCoro::Task<void> commitConnect(QStringList selectedProviders,
                                                  bool skipped = false) const;
    // Commits "conditional-connect"/"pick": {"selectedProviders": [...], "skipped": skipped}.
    [[nodiscard]] QCoro::Task<void> commitConditionalConnect(QStringList selectedProviders,
                                                             bool skipped) const;
    // Commits "achievement-proposal"/"pick": {"picks": picks}.
    [[nodiscard]] QCoro::Task<void> commitAchievementPicks(Json picks) const;
    // Commits "achievement-proposal"/"pick": {"picks": [], "skipped": true}.
    [[nodiscard]] QCoro::Task<void> commitAchievementSkip() const;

    // "/onboarding/substep/<module>/<substep>/<action>", each id one encoded segment.
    [[nodiscard]] static QString substepPath(const QString& moduleId, const QString& substepId,
                                             const QString& action);

private:
    DioClient* m_client;
    // A share of the onboarding slot's client when made on it: it outlives the slot's emptying.
    std::shared_ptr<DioClient> m_hold;
};
