#include "pages/onboarding/onboarding_brand_kit_page.h"

#include "pages/onboarding/onboarding_step_controls.h"
#include "models/brand_kit.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/data_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace OnboardingBrandKitUi {

using Json = nlohmann::ordered_json;
using OnboardingPlanParts::Ink;

QWidget* section(const QString& label, QWidget* content)
{
    auto* box = new QWidget;
    auto* column = OnboardingStepControls::vbox(box, 8);
    column->addWidget(OnboardingPlanParts::text(label, TextStyles::rowTitle));
    column->addWidget(content);
    return box;
}

ElegantTextField* field(const QString& hint, const QString& name, int lines = 1)
{
    auto* edit = new ElegantTextField;
    edit->setHintText(hint);
    edit->setAccessibleName(name);
    edit->setObjectName(QStringLiteral("brand-kit-") + name.toLower());
    if (lines > 1) {
        edit->setKeyboardType(ElegantTextField::KeyboardType::multiline);
        edit->setMinLines(lines);
        edit->setMaxLines(lines);
    }
    return edit;
}

// "Primary #D97548": the role and its sample colour.
QString sampleHint(const char* role, int index)
{
    return QString::fromUtf8(role) + u' ' +
           QColor(DataColours::kBrandKitSampleColours.at(index)).name(QColor::HexRgb).toUpper();
}

QString trimmed(const ElegantTextField* edit)
{
    return edit->text().trimmed();
}

} // namespace OnboardingBrandKitUi

using namespace OnboardingBrandKitUi;

OnboardingBrandKitPage::OnboardingBrandKitPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
    , m_pickLogo(std::move(params.pickLogo))
{
    setObjectName(QStringLiteral("OnboardingBrandKitPage"));
    installFrame(true, QStringLiteral("Your brand kit"));
    buildPage();
    connect(m_controller, &OnboardingStepController::changed, this,
            &OnboardingBrandKitPage::refresh);
    connect(m_controller, &BrandKitController::kitLoaded, this, &OnboardingBrandKitPage::fillForm);
    connect(m_controller, &BrandKitController::failed, this,
            [this](const QString& message) { showError(this, message); });
    m_controller->load();
}

OnboardingBrandKitPage::~OnboardingBrandKitPage() = default;

OnboardingBrandKitPage::View OnboardingBrandKitPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_controller->loadError()) {
        return View::loadFailed;
    }
    return m_controller->isDone() ? View::done : View::form;
}

bool OnboardingBrandKitPage::hasBackButton() const
{
    return m_controller->isOnboardingPath();
}

ElegantTextField* OnboardingBrandKitPage::field(Field which) const
{
    switch (which) {
    case Field::name:
        return m_name;
    case Field::voice:
        return m_voice;
    case Field::primary:
        return m_primary;
    case Field::secondary:
        return m_secondary;
    case Field::accent:
        return m_accent;
    }
    return m_name;
}

std::optional<Json> OnboardingBrandKitPage::buildColors() const
{
    Json colors = Json::object();
    const std::pair<const char*, const ElegantTextField*> fields[] = {
        {"primary", m_primary}, {"secondary", m_secondary}, {"accent", m_accent}};
    for (const auto& [key, edit] : fields) {
        const QString value = trimmed(edit);
        if (!value.isEmpty()) {
            colors[key] = value.toStdString();
        }
    }
    if (colors.empty()) {
        return std::nullopt;
    }
    return colors;
}

// ---- building ---------------------------------------------------------------------------------

void OnboardingBrandKitPage::buildPage()
{
    m_shimmer =
        skeletonColumn(OnboardingPlanParts::loadingColumn(2, {}, 1), SkeletonStyles::onboarding);
    m_column->addWidget(m_shimmer);

    m_loadErrorView =
        cardedStateCard({.title = QString::fromUtf8(kLoadFailed),
                         .message = QStringLiteral("Your brand kit could not be read just now."),
                         .actionLabel = QStringLiteral("Retry"),
                         .action = [this] { retryLoad(); }},
                        StateCardStyles::planMessage);
    m_loadErrorView->setObjectName(QStringLiteral("brand-kit-load-error"));
    m_column->addWidget(m_loadErrorView);

    m_doneCard = cardedStateCard({.icon = AppIcons::circleCheck,
                                  .title = QString::fromUtf8(kSavedLine),
                                  .titleName = QStringLiteral("plan-success-line")},
                                 StateCardStyles::planSuccess);
    m_doneCard->setObjectName(QStringLiteral("brand-kit-done"));
    m_doneLine = m_doneCard->findChild<StyledTextLabel*>(QStringLiteral("plan-success-line"));
    m_column->addWidget(m_doneCard);

    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("brand-kit-form"));
    auto* form = OnboardingStepControls::vbox(m_form, 12);
    form->addWidget(
        OnboardingPlanParts::text(QStringLiteral("Your brand kit"), TextStyles::headlineSmall));
    form->addWidget(OnboardingPlanParts::text(
        QStringLiteral("Optional. Give me your logo, colors, and voice and I'll keep your drafts "
                       "on-brand. You can add this anytime from Setup."),
        TextStyles::cardText, Ink::secondary));

    auto* inner = new QWidget;
    auto* sections = OnboardingStepControls::vbox(inner, 18);
    m_name = OnboardingBrandKitUi::field(QStringLiteral("e.g. Harbour & Pine Studio"),
                                         QStringLiteral("Name"));
    sections->addWidget(section(QStringLiteral("Name"), m_name));

    // The logo zone: a strip that opens the file picker.
    auto* strip = new QWidget;
    auto* line = OnboardingStepControls::hbox(strip, 10);
    auto* upload = new LineIconView(AppIcons::upload, 18, &AppTheme::txtSecondary);
    auto* check = new LineIconView(AppIcons::circleCheck, 18,
                                   [](const QWidget* w) { return AppTheme::successClr(w); });
    m_logoIconUpload = upload;
    m_logoIconDone = check;
    line->addWidget(upload);
    line->addWidget(check);
    m_logoText = OnboardingPlanParts::text({}, TextStyles::cardText);
    m_logoText->setObjectName(QStringLiteral("brand-kit-logo-text"));
    line->addWidget(m_logoText, 1);
    auto* spinner = new IndeterminateSpinner(16, 2);
    spinner->setColorSource([](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_logoSpinner = spinner;
    line->addWidget(spinner);
    m_logoEnd = new LineIconView(AppIcons::image, 16, &AppTheme::txtTertiary);
    line->addWidget(m_logoEnd);
    auto* zone = new ElegantCard(strip);
    zone->setElevation(ElegantElevation::flat);
    zone->setAccent(AppTheme::bdrNeutral(zone));
    zone->setObjectName(QStringLiteral("brand-kit-logo"));
    zone->setAccessibleName(QStringLiteral("Logo"));
    zone->setOnTap([this] { pickLogo(); });
    m_logoZone = zone;
    sections->addWidget(section(QStringLiteral("Logo"), zone));

    auto* colours = new QWidget;
    auto* colourRow = OnboardingStepControls::hbox(colours, 12);
    m_primary =
        OnboardingBrandKitUi::field(sampleHint("Primary", 0), QStringLiteral("Primary color"));
    m_secondary =
        OnboardingBrandKitUi::field(sampleHint("Secondary", 1), QStringLiteral("Secondary color"));
    m_accent = OnboardingBrandKitUi::field(sampleHint("Accent", 2), QStringLiteral("Accent color"));
    for (ElegantTextField* edit : {m_primary, m_secondary, m_accent}) {
        colourRow->addWidget(edit, 1);
    }
    sections->addWidget(section(QStringLiteral("Colors"), colours));
    m_voice = OnboardingBrandKitUi::field(QStringLiteral("Warm, direct, no jargon..."),
                                          QStringLiteral("Voice"), 3);
    sections->addWidget(section(QStringLiteral("Voice"), m_voice));
    form->addWidget(new ElegantCard(inner));

    m_errorBox = new QWidget;
    auto* errorColumn = new QVBoxLayout(m_errorBox);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    form->addWidget(m_errorBox);

    auto* footer = new QWidget;
    auto* buttons = OnboardingStepControls::hbox(footer, 12);
    buttons->addStretch(1);
    m_skipButton = new TextActionButton(QStringLiteral("Skip for now"), TextStyles::actionLabel,
                                        TextActionButton::ColorSource(&AppTheme::txtSecondary),
                                        [this] { skip(); });
    m_skipButton->setObjectName(QStringLiteral("brand-kit-skip"));
    m_skipButton->setAccessibleName(QStringLiteral("Skip for now"));
    buttons->addWidget(m_skipButton);
    m_saveButton = new PrimaryButton(QStringLiteral("Save and continue"), [this] { save(); });
    m_saveButton->setObjectName(QStringLiteral("brand-kit-save"));
    m_saveButton->setAccessibleName(QStringLiteral("Save and continue"));
    m_saveButton->setRadius(CornerRadii::all(8));
    m_saveButton->setHeight(44);
    auto* saveSpinner = new IndeterminateSpinner(18, 2, m_saveButton);
    saveSpinner->setColorSource([](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_saveSpinner = saveSpinner;
    buttons->addWidget(m_saveButton);
    form->addWidget(footer);

    m_column->addWidget(m_form);
    m_column->addStretch(1);
}

void OnboardingBrandKitPage::refresh()
{
    const View current = view();
    m_shimmer->setVisible(current == View::loading);
    m_loadErrorView->setVisible(current == View::loadFailed);
    m_doneCard->setVisible(current == View::done);
    m_form->setVisible(current == View::form);
    if (m_doneLine) {
        m_doneLine->setText(
            QString::fromUtf8(m_controller->isSkipped() ? kSkippedLine : kSavedLine));
    }

    OnboardingPlanParts::clear(qobject_cast<QVBoxLayout*>(m_errorBox->layout()));
    const std::optional<QString>& error = m_controller->errorText();
    if (error) {
        auto* card =
            new ElegantAdvisoryCard(QStringLiteral("Error"), *error, ElegantTone::critical);
        card->setObjectName(QStringLiteral("brand-kit-error"));
        m_errorBox->layout()->addWidget(card);
    }
    m_errorBox->setVisible(error.has_value());

    const bool hasLogo = m_controller->logoFileId().has_value();
    const bool uploading = m_controller->isUploading();
    const bool saving = m_controller->isSaving();
    m_logoIconUpload->setVisible(!hasLogo);
    m_logoIconDone->setVisible(hasLogo);
    m_logoText->setText(uploading ? QStringLiteral("Uploading...")
                        : hasLogo ? QStringLiteral("Logo uploaded")
                                  : QStringLiteral("Upload a logo (PNG or SVG)"));
    m_logoSpinner->setVisible(uploading);
    m_logoEnd->setVisible(!uploading);
    m_logoZone->setEnabled(!uploading);

    m_skipButton->setOnPressed(saving ? std::function<void()>{} : [this] { skip(); });
    m_skipButton->setEnabled(!saving);
    m_saveButton->setOnPressed(saving ? std::function<void()>{} : [this] { save(); });
    m_saveButton->setText(saving ? QString() : QStringLiteral("Save and continue"));
    m_saveButton->setMinimumWidth(saving ? 170 : 0);
    m_saveSpinner->setVisible(saving);
    if (saving) {
        const QSize size = m_saveSpinner->sizeHint();
        m_saveSpinner->setGeometry(QRect(QPoint((m_saveButton->width() - size.width()) / 2,
                                                (m_saveButton->height() - size.height()) / 2),
                                         size));
        m_saveSpinner->raise();
    }
}

// ---- loading ----------------------------------------------------------------------------------

void OnboardingBrandKitPage::fillForm(const BrandKit& kit)
{
    m_name->setText(kit.name());
    m_voice->setText(kit.houseTone().value_or(QString()));
    const std::pair<const char*, ElegantTextField*> fields[] = {
        {"primary", m_primary}, {"secondary", m_secondary}, {"accent", m_accent}};
    for (const auto& [key, edit] : fields) {
        QString value;
        if (const std::optional<JsonObject>& colors = kit.brandColors()) {
            const Json& object = colors->json();
            if (const auto found = object.find(key); found != object.end() && found->is_string()) {
                value = QString::fromStdString(found->get<std::string>());
            }
        }
        edit->setText(value);
    }
}

void OnboardingBrandKitPage::retryLoad()
{
    if (m_controller->isLoading()) {
        return;
    }
    m_controller->load();
}

// ---- logo -------------------------------------------------------------------------------------

void OnboardingBrandKitPage::pickLogo()
{
    if (m_controller->isUploading()) {
        return;
    }
    QString path;
    if (m_pickLogo) {
        path = m_pickLogo(this);
    } else {
        path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Choose a logo"), QString(),
            QStringLiteral("Images (*.png *.jpg *.jpeg *.svg *.webp)"));
    }
    if (path.isEmpty()) {
        return;
    }
    m_controller->uploadLogo(path);
}

// ---- save and skip ----------------------------------------------------------------------------

void OnboardingBrandKitPage::save()
{
    m_controller->save({trimmed(m_name), buildColors(), trimmed(m_voice)});
}

void OnboardingBrandKitPage::skip()
{
    m_controller->skip();
}
