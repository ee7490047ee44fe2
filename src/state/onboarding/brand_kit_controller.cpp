#include "state/onboarding/brand_kit_controller.h"

#include "repositories/brand_kit_repository.h"
#include "repositories/brand_kit_upload_exception.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/onboarding/onboarding_brand_kit_ack_api.h"
#include "utils/async_errors.h"

#include <QFile>
#include <QFileInfo>

namespace {

// What a save came to: the kit written (kept even when its acknowledgement failed), and the
// failure to show.
struct BrandKitSaved {
    std::optional<QString> writtenId;
    std::optional<QString> failure;
};

} // namespace

BrandKitController::BrandKitController(Inputs inputs, QObject* parent)
    : OnboardingStepController(std::move(inputs), parent)
    , m_repo(std::make_shared<BrandKitRepository>(client()))
    , m_ackApi(std::make_shared<const OnboardingBrandKitAckApi>(client()))
{
}

BrandKitController::~BrandKitController() = default;

QString BrandKitController::guessImageMime(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (extension == QLatin1String("svg")) {
        return QStringLiteral("image/svg+xml");
    }
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        return QStringLiteral("image/jpeg");
    }
    if (extension == QLatin1String("webp")) {
        return QStringLiteral("image/webp");
    }
    return QStringLiteral("image/png");
}

bool BrandKitController::looksLikeImage(const QString& path, const QString& mime)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(4096);
    if (mime == QLatin1String("image/svg+xml")) {
        return head.contains("<svg");
    }
    if (mime == QLatin1String("image/jpeg")) {
        return head.startsWith("\xFF\xD8\xFF");
    }
    if (mime == QLatin1String("image/webp")) {
        return head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP";
    }
    return head.startsWith("\x89PNG\r\n\x1A\n");
}

// ---- loading ----------------------------------------------------------------------------------

void BrandKitController::load()
{
    AsyncErrors::detach(runLoad());
}

QCoro::Task<void> BrandKitController::runLoad()
{
    startLoading();
    if (OnboardingHttpOverride::isActive()) {
        // A demonstration has no kit of its own and never reads the account's: the form starts
        // empty.
        setLoading(false);
        Q_EMIT changed();
        co_return;
    }
    const std::shared_ptr<BrandKitRepository> repo = m_repo;
    // None (also for a 404): there is no default kit yet, and a save creates one.
    QCoro::Task<RequestOutcome<std::optional<BrandKit>>> reading =
        m_load.run([repo] { return repo->getDefault(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(reading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        // Any other failure says nothing about the kit: an empty form would create a second one.
        setLoadError(AsyncErrors::describe(outcome.error()));
    } else if (const std::optional<BrandKit>& kit = outcome.value()) {
        m_kitId = kit->id();
        m_logoFileId = kit->logoFileId();
        Q_EMIT kitLoaded(*kit);
    }
    setLoading(false);
    Q_EMIT changed();
}

// ---- logo -------------------------------------------------------------------------------------

void BrandKitController::uploadLogo(const QString& path)
{
    if (isUploading() || path.isEmpty()) {
        return;
    }
    AsyncErrors::detach(runUpload(path));
}

QCoro::Task<void> BrandKitController::runUpload(QString path)
{
    const QString name = QFileInfo(path).fileName();
    const QString mime = guessImageMime(name);
    if (!looksLikeImage(path, mime)) {
        Q_EMIT failed(QString::fromUtf8(kNotAnImage));
        co_return;
    }
    if (OnboardingHttpOverride::isActive()) {
        // A demonstration sends no file and writes no kit: the chosen image is taken as the
        // logo on this machine alone, with no file id behind it.
        m_logoFileId = QString();
        Q_EMIT changed();
        co_return;
    }
    const std::shared_ptr<BrandKitRepository> repo = m_repo;
    QCoro::Task<RequestOutcome<QString>> uploading =
        m_upload.run([repo, path, name, mime] { return repo->uploadFile(path, name, mime); });
    Q_EMIT changed();
    auto outcome = co_await std::move(uploading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        m_logoFileId = outcome.value();
    } else {
        try {
            outcome.rethrow();
        } catch (const BrandKitUploadException& error) {
            Q_EMIT failed(error.message());
        } catch (...) {
            Q_EMIT failed(QString::fromUtf8(kUploadFailed));
        }
    }
    Q_EMIT changed();
}

// ---- save and skip ----------------------------------------------------------------------------

void BrandKitController::save(const Form& form)
{
    if (isSaving() || isLoading() || loadError()) {
        return;
    }
    if (form.name.isEmpty()) {
        m_error = QString::fromUtf8(kNameMissing);
        Q_EMIT changed();
        return;
    }
    AsyncErrors::detach(runSave(form));
}

QCoro::Task<void> BrandKitController::runSave(Form form)
{
    m_error.reset();
    BrandKitRepository::KitFields fields;
    if (m_logoFileId) {
        fields.logoFileId = *m_logoFileId;
    }
    if (form.colors) {
        fields.brandColors = JsonObject(std::move(*form.colors));
    }
    if (!form.voice.isEmpty()) {
        fields.houseTone = form.voice;
    }
    const std::shared_ptr<BrandKitRepository> repo = m_repo;
    const std::shared_ptr<const OnboardingBrandKitAckApi> ackApi = m_ackApi;
    // A demonstration writes no kit to the account: the step is acknowledged without one.
    const bool demonstration = OnboardingHttpOverride::isActive();
    QCoro::Task<RequestOutcome<BrandKitSaved>> saving =
        m_save.run([repo, ackApi, demonstration, name = form.name, fields,
                    kitId = m_kitId]() -> QCoro::Task<BrandKitSaved> {
            const std::shared_ptr<HttpCancelToken> token = HttpCancelToken::ambient();
            BrandKitSaved saved;
            try {
                if (!demonstration) {
                    // Not a conditional expression: GCC 12 destroys the result of a co_await in
                    // one twice.
                    std::optional<BrandKit> written;
                    if (kitId) {
                        written = co_await repo->update(*kitId, name, fields);
                    } else {
                        written = co_await repo->create(name, fields);
                    }
                    // A retry after a failed acknowledgement updates this kit instead of making
                    // another.
                    saved.writtenId = written->id();
                }
                const std::optional<QString> acknowledged = saved.writtenId;
                (void)co_await underToken(token, [&] { return ackApi->ack(acknowledged); });
            } catch (const BrandKitAckValidationException& error) {
                saved.failure = error.message;
            } catch (...) {
                saved.failure = QString::fromUtf8(kSomethingWrong);
            }
            co_return saved;
        });
    Q_EMIT changed();
    auto outcome = co_await std::move(saving);
    if (outcome.dropped()) {
        co_return;
    }
    const BrandKitSaved& saved = outcome.value();
    if (saved.writtenId) {
        m_kitId = saved.writtenId;
    }
    if (saved.failure) {
        m_error = saved.failure;
        Q_EMIT changed();
        co_return;
    }
    finish(false);
}

void BrandKitController::skip()
{
    if (isSaving() || isLoading() || loadError()) {
        return;
    }
    AsyncErrors::detach(runSkip());
}

QCoro::Task<void> BrandKitController::runSkip()
{
    m_error.reset();
    const std::shared_ptr<const OnboardingBrandKitAckApi> ackApi = m_ackApi;
    QCoro::Task<RequestOutcome<BrandKitAckResult>> skipping =
        m_save.run([ackApi] { return ackApi->ack(std::nullopt, true); });
    Q_EMIT changed();
    auto outcome = co_await std::move(skipping);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = QString::fromUtf8(kSomethingWrong);
        Q_EMIT changed();
        co_return;
    }
    finish(true);
}

void BrandKitController::finish(bool skipped)
{
    m_done = true;
    m_skipped = skipped;
    Q_EMIT changed();
    returnToWalker();
}
