#pragma once

#include "models/brand_kit.h"
#include "state/onboarding/onboarding_step_controller.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

class BrandKitRepository;
class OnboardingBrandKitAckApi;

// The state of the optional onboarding step "brand-kit": the user's default brand kit (read at
// opening; created by the first save when there is none), the logo upload, the save (the kit,
// then the step's acknowledgement with its id) and the skip (the acknowledgement as skipped).
// The kit goes through the step's client, so that a demonstration never writes to the real
// account. Once done the step leaves for the walker 600 ms later, only under "/onboarding/".
// UI thread only; lifetime as OnboardingStepController.
class BrandKitController final : public OnboardingStepController {
    Q_OBJECT
public:
    static constexpr auto kNameMissing = "Give it a name first.";
    static constexpr auto kSomethingWrong = "Something went wrong. Please try again.";
    static constexpr auto kUploadFailed = "Upload failed. Please try again.";
    static constexpr auto kNotAnImage = "That file isn't a PNG, JPEG, WebP or SVG image.";

    // What the form holds when the user saves.
    struct Form {
        QString name;
        // The non-empty colours under "primary", "secondary" and "accent"; none when all blank.
        std::optional<nlohmann::ordered_json> colors;
        QString voice;
    };

    explicit BrandKitController(Inputs inputs, QObject* parent = nullptr);
    ~BrandKitController() override;

    // Reads the default kit; kitLoaded() hands it to the form. Also the retry after a failure.
    void load();
    // Uploads the logo at `path`; nothing while an upload runs.
    void uploadLogo(const QString& path);
    // Nothing while a save runs, before the kit was read or after a failed read.
    void save(const Form& form);
    void skip();

    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }
    [[nodiscard]] bool isUploading() const { return m_upload.isPending(); }
    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] bool isSkipped() const { return m_skipped; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& kitId() const { return m_kitId; }
    [[nodiscard]] const std::optional<QString>& logoFileId() const { return m_logoFileId; }

    // The media type of a logo by the text after its name's last "." in any case; "image/png"
    // for anything unknown.
    [[nodiscard]] static QString guessImageMime(const QString& fileName);
    // Whether the head of the file at `path` is that of an image of `mime` (read at most the
    // first few kilobytes). The upload itself refuses files over its size limit.
    [[nodiscard]] static bool looksLikeImage(const QString& path, const QString& mime);

Q_SIGNALS:
    // The default kit was read: the form shows it.
    void kitLoaded(const BrandKit& kit);
    // A message for the user (shown as an error toast).
    void failed(const QString& message);

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runUpload(QString path);
    QCoro::Task<void> runSave(Form form);
    QCoro::Task<void> runSkip();
    void finish(bool skipped);

    std::shared_ptr<BrandKitRepository> m_repo;
    std::shared_ptr<const OnboardingBrandKitAckApi> m_ackApi;
    PendingRequest m_load;
    PendingRequest m_upload;
    PendingRequest m_save;
    bool m_done = false;
    bool m_skipped = false;
    std::optional<QString> m_error;
    // The default kit read at opening, or the kit this step created (so that a retry after a
    // failed acknowledgement updates it instead of creating a second one).
    std::optional<QString> m_kitId;
    std::optional<QString> m_logoFileId;
};
