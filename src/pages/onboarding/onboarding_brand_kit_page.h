#pragma once

#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/brand_kit_controller.h"

#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class ElegantTextField;
class PrimaryButton;
class QWidget;
class StyledTextLabel;
class TextActionButton;

// The optional onboarding step "brand-kit" (also served under "/_dev/brand-kit"): the user's
// default brand kit (name, logo, three colours, voice), created when there is none, then the
// step's acknowledgement with the kit's id, or as skipped. Under "/onboarding/" the page offers
// Back and returns to the walker 600 ms after it is done; under the preview path the done card
// stays. The state lives in the controller; the form's fields are the page's.
class OnboardingBrandKitPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr auto kNameMissing = BrandKitController::kNameMissing;
    static constexpr auto kSomethingWrong = BrandKitController::kSomethingWrong;
    static constexpr auto kUploadFailed = BrandKitController::kUploadFailed;
    static constexpr auto kNotAnImage = BrandKitController::kNotAnImage;
    static constexpr auto kLoadFailed = "We couldn't load your brand kit.";
    static constexpr auto kSavedLine = "Saved. I'll keep your drafts on-brand.";
    static constexpr auto kSkippedLine = "Skipped for now. Add it anytime from Setup.";

    // Answers the path of the picked file, or an empty text when nothing was picked.
    using LogoPicker = std::function<QString(QWidget* parent)>;

    struct Params : OnboardingPlanStepParams<BrandKitController> {
        // Null: the platform's file dialog.
        LogoPicker pickLogo;
    };

    enum class View { loading, loadFailed, done, form };

    explicit OnboardingBrandKitPage(Params params, QWidget* parent = nullptr);
    ~OnboardingBrandKitPage() override;

    [[nodiscard]] BrandKitController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] bool isSaving() const { return m_controller->isSaving(); }
    [[nodiscard]] bool isUploading() const { return m_controller->isUploading(); }
    [[nodiscard]] bool isSkipped() const { return m_controller->isSkipped(); }
    [[nodiscard]] const std::optional<QString>& errorText() const
    {
        return m_controller->errorText();
    }
    [[nodiscard]] const std::optional<QString>& kitId() const { return m_controller->kitId(); }
    [[nodiscard]] const std::optional<QString>& logoFileId() const
    {
        return m_controller->logoFileId();
    }
    [[nodiscard]] bool hasBackButton() const;

    enum class Field { name, voice, primary, secondary, accent };
    [[nodiscard]] ElegantTextField* field(Field which) const;

    void save();
    void skip();
    // Reads the default kit again after a failed read.
    void retryLoad();
    void pickLogo();

    // The media type of a logo by the text after its name's last "." in any case; "image/png"
    // for anything unknown.
    [[nodiscard]] static QString guessImageMime(const QString& fileName)
    {
        return BrandKitController::guessImageMime(fileName);
    }
    // The three colour fields, trimmed, the non-empty ones under "primary", "secondary" and
    // "accent" in that order; none when all are blank.
    [[nodiscard]] std::optional<nlohmann::ordered_json> buildColors() const;
    // Whether the head of the file at `path` is that of an image of `mime` (read at most the
    // first few kilobytes). The upload itself refuses files over its size limit.
    [[nodiscard]] static bool looksLikeImage(const QString& path, const QString& mime)
    {
        return BrandKitController::looksLikeImage(path, mime);
    }

private:
    void buildPage();
    void refresh();
    void fillForm(const BrandKit& kit);

    BrandKitController* m_controller = nullptr;
    LogoPicker m_pickLogo;

    QPointer<QWidget> m_shimmer;
    QPointer<QWidget> m_doneCard;
    QPointer<StyledTextLabel> m_doneLine;
    QPointer<QWidget> m_form;
    QPointer<QWidget> m_loadErrorView;
    QPointer<QWidget> m_errorBox;
    QPointer<QWidget> m_logoZone;
    QPointer<StyledTextLabel> m_logoText;
    QPointer<QWidget> m_logoIconUpload;
    QPointer<QWidget> m_logoIconDone;
    QPointer<QWidget> m_logoSpinner;
    QPointer<QWidget> m_logoEnd;
    QPointer<TextActionButton> m_skipButton;
    QPointer<PrimaryButton> m_saveButton;
    QPointer<QWidget> m_saveSpinner;
    ElegantTextField* m_name = nullptr;
    ElegantTextField* m_voice = nullptr;
    ElegantTextField* m_primary = nullptr;
    ElegantTextField* m_secondary = nullptr;
    ElegantTextField* m_accent = nullptr;
};
