#pragma once

#include "models/cloud_connector_records.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

// What a cloud's submit gives back: the check of every picked surface, in the reply's order,
// and the keys of the surfaces that failed theirs.
struct CloudConnectOutcome {
    QList<CloudSurfaceVerdict> verdicts;
    QStringList failedSurfaces;
};

// A submit failure whose sentence the cloud page has already chosen for the user.
class CloudConnectException final : public std::exception {
public:
    explicit CloudConnectException(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toStdString())
    {
    }

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// The state of the read-only cloud connect wizard: the service's catalogue of surfaces with the
// user's pick among them (in ticking order), the grant recipe built for that pick (kept while the
// pick stays the same), and the cloud's submit with its verdicts. Each of the three runs as its
// own pending request, which is its busy flag; of two recipe fetches only the newer one applies.
//
// Each load and the submit give true once they applied their answer and false when they were
// dropped, so that the page rebuilds only what is still there.
//
// Lifetime: owned by its page. Destroying it aborts what is still running; nothing is applied
// after. UI thread only.
class CloudConnectController final : public QObject {
    Q_OBJECT
public:
    // Given the picked surface keys in ticking order. Throws CloudConnectException with the
    // sentence to show, or anything else.
    using Submit = std::function<QCoro::Task<CloudConnectOutcome>(QStringList surfaceKeys)>;

    // The sentence to show for a failure's code (none when the reply named none).
    using SentenceFor = std::function<QString(const std::optional<QString>& code)>;

    static const QString kCatalogFailed;
    static const QString kRecipeFailed;
    static const QString kSubmitFailed;

    CloudConnectController(QString cloudKey, Submit submit, QObject* parent = nullptr);
    ~CloudConnectController() override;

    // The cloud's submit: posts `body` to `path` on the authentication host. A "success" reply
    // gives its verdicts and failed surfaces; a refusal or a failed request throws
    // CloudConnectException with `sentenceFor` of the code (the refusal's "message"; the error
    // body's "message", else its "error"); a verdict of the wrong type passes its error through.
    [[nodiscard]] static QCoro::Task<CloudConnectOutcome>
    sendCredential(QString path, nlohmann::ordered_json body, SentenceFor sentenceFor);

    // The picked keys sorted by their character codes and joined with ",".
    [[nodiscard]] static QString selectionKeyOf(const QStringList& keys);

    [[nodiscard]] const QList<CloudTrackingSurface>& surfaces() const { return m_surfaces; }
    [[nodiscard]] const QStringList& selected() const { return m_selected; }
    [[nodiscard]] QString selectionKey() const { return selectionKeyOf(m_selected); }
    // From the start until the catalogue's load ends, and while it loads again.
    [[nodiscard]] bool isLoadingCatalog() const { return m_catalogLoading; }
    [[nodiscard]] const std::optional<QString>& catalogError() const { return m_catalogError; }
    [[nodiscard]] const std::optional<CloudGrantRecipe>& recipe() const { return m_recipe; }
    [[nodiscard]] const QString& recipeKey() const { return m_recipeKey; }
    [[nodiscard]] bool isLoadingRecipe() const { return m_recipeRequest.isPending(); }
    [[nodiscard]] const std::optional<QString>& recipeError() const { return m_recipeError; }
    [[nodiscard]] bool isSubmitting() const { return m_submitRequest.isPending(); }
    [[nodiscard]] const std::optional<QString>& submitError() const { return m_submitError; }
    [[nodiscard]] const std::optional<CloudConnectOutcome>& outcome() const { return m_outcome; }

    // Picks or unpicks `key`; the kept recipe no longer fits.
    void toggle(const QString& key);
    // Something is picked and no recipe is kept for the pick.
    [[nodiscard]] bool needsRecipe() const;

    // The catalogue; the surfaces enabled by default are picked. Failures end in catalogError().
    QCoro::Task<bool> loadCatalog();
    // The recipe for the pick; nothing (false) unless needsRecipe(). A reply for a pick that has
    // changed since is left out: the next visit fetches again.
    QCoro::Task<bool> loadRecipe();
    // Nothing (false) while a submit runs or without a submit. A failure ends in submitError().
    QCoro::Task<bool> submit();

private:
    QString m_cloudKey;
    Submit m_submit;
    QList<CloudTrackingSurface> m_surfaces;
    QStringList m_selected;
    bool m_catalogLoading = true;
    std::optional<QString> m_catalogError;
    std::optional<CloudGrantRecipe> m_recipe;
    QString m_recipeKey;
    std::optional<QString> m_recipeError;
    std::optional<QString> m_submitError;
    std::optional<CloudConnectOutcome> m_outcome;
    PendingRequest m_catalogRequest;
    PendingRequest m_recipeRequest;
    PendingRequest m_submitRequest;
};
