#include "pages/dev/onboarding_lab_page.h"

#include "state/onboarding/onboarding_lab_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kLabHeaderWidth = 560;
constexpr double kLabCardWidth = 640;
constexpr double kLabPopupWidth = 320;

AppIcon labRoleIcon(QLatin1String name)
{
    for (const AppIcon& icon : AppIcons::all()) {
        if (QLatin1String(icon.name) == name) {
            return icon;
        }
    }
    return AppIcons::user;
}

// Centres `widget` in a row at most `width` wide.
QWidget* labBand(QWidget* widget, double width)
{
    auto* band = new QWidget;
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    widget->setMaximumWidth(ZoomScope::pxi(band, width));
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addStretch(1);
    row->addWidget(widget, 8);
    row->addStretch(1);
    return band;
}

StyledTextLabel* labText(const QString& text, const TextStyle& style, const LabelStyle& role,
                         Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* label = new StyledTextLabel(text, style, role);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    return label;
}

} // namespace

OnboardingLabPage::OnboardingLabPage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(params.controller))
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int pad = ZoomScope::pxi(this, 24);
    column->setContentsMargins(pad, pad * 2, pad, pad * 2);
    column->setSpacing(ZoomScope::pxi(this, 20));

    auto* header = new QWidget;
    auto* headerRows = new QVBoxLayout(header);
    headerRows->setContentsMargins(0, 0, 0, 0);
    headerRows->setSpacing(ZoomScope::pxi(this, 8));
    headerRows->addWidget(labText(u"See how setup works"_s, AppTheme::headlineSmall,
                                  LabelStyles::primary, Qt::AlignHCenter));
    headerRows->addWidget(
        labText(u"Walk through the real setup experience with example data, starting from the "
                "very first screen. Nothing here touches your account."_s,
                AppTheme::bodyMedium, LabelStyles::muted, Qt::AlignHCenter));
    column->addWidget(labBand(header, kLabHeaderWidth));

    m_start = new PrimaryButton(u"Start"_s, [this] { m_controller->start(); });
    m_start->setObjectName(u"onboarding-lab-start-button"_s);
    m_start->setAccessibleName(u"Start"_s);
    auto* startRow = new QWidget;
    auto* startLayout = new QHBoxLayout(startRow);
    startLayout->setContentsMargins(0, 0, 0, 0);
    startLayout->addStretch(1);
    startLayout->addWidget(m_start);
    startLayout->addStretch(1);
    column->addWidget(startRow);

    // The flow card: which onboarding the demonstration walks.
    auto* flowContent = new QWidget;
    auto* flowRow = new QHBoxLayout(flowContent);
    flowRow->setContentsMargins(0, 0, 0, 0);
    flowRow->setSpacing(ZoomScope::pxi(this, 16));
    auto* flowTexts = new QVBoxLayout;
    flowTexts->setSpacing(ZoomScope::pxi(this, 4));
    flowTexts->addWidget(labText(u"New flow"_s, AppTheme::labelLarge, LabelStyles::primary));
    flowTexts->addWidget(
        labText(u"Walk the redesigned setup: fewer screens, tracking tables, and a decisions "
                "table instead of the current steps."_s,
                AppTheme::bodySmall, LabelStyles::muted));
    flowRow->addLayout(flowTexts, 1);
    m_switch = new ElegantSwitch(m_controller->newFlow());
    m_switch->setAccessibleName(u"New flow"_s);
    connect(m_switch, &ElegantSwitch::toggled, this,
            [this](bool value) { m_controller->setNewFlow(value); });
    flowRow->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addWidget(labBand(new ElegantCard(flowContent), kLabCardWidth));

    // The jump card: a persona, a step and Jump.
    auto* jumpContent = new QWidget;
    auto* jumpRows = new QVBoxLayout(jumpContent);
    jumpRows->setContentsMargins(0, 0, 0, 0);
    jumpRows->setSpacing(ZoomScope::pxi(this, 4));
    jumpRows->addWidget(
        labText(u"Jump to a specific step"_s, AppTheme::labelLarge, LabelStyles::primary));
    jumpRows->addWidget(labText(u"Skip the beginning and land directly on one screen, as a "
                                "chosen persona."_s,
                                AppTheme::bodySmall, LabelStyles::muted));
    jumpRows->addSpacing(ZoomScope::pxi(this, 8));
    auto* pills = new QWidget;
    auto* pillFlow = new WrapLayout(pills, 8, 8);
    m_personaPill = new ElegantDropdownButton;
    m_personaPill->setPillHeight(36);
    m_personaPill->setCursor(Qt::PointingHandCursor);
    connect(m_personaPill, &ElegantDropdownButton::tapped, this, [this] { openPersonaPopup(); });
    m_stepPill = new ElegantDropdownButton;
    m_stepPill->setPillHeight(36);
    m_stepPill->setCursor(Qt::PointingHandCursor);
    connect(m_stepPill, &ElegantDropdownButton::tapped, this, [this] { openStepPopup(); });
    m_jump = new TextActionButton(
        u"Jump"_s, AppTheme::labelMedium,
        [](const QWidget* w) { return AppTheme::tokens(w).accent; },
        [this] { m_controller->jump(); });
    m_jump->setAccessibleName(u"Jump"_s);
    pillFlow->addWidget(m_personaPill);
    pillFlow->addWidget(m_stepPill);
    pillFlow->addWidget(m_jump);
    jumpRows->addWidget(pills);
    column->addWidget(labBand(new ElegantCard(jumpContent), kLabCardWidth));
    column->addStretch(1);

    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = u"See how setup works"_s,
                                    .maxContentWidth = AppScaffold::kNoWidthLimit,
                                    .scrollable = true,
                                    .states = {.content = [body] { return body; }}});
    frame->states()->showContent();

    connect(m_controller.get(), &OnboardingLabController::changed, this, [this] { refresh(); });
    refresh();
}

OnboardingLabPage::~OnboardingLabPage() = default;

void OnboardingLabPage::refresh()
{
    m_personaPill->setLabel(m_controller->personaPillText());
    m_personaPill->setAccessibleName(u"Persona: "_s + m_controller->personaPillText());
    m_stepPill->setLabel(m_controller->stepPillText());
    m_stepPill->setAccessibleName(u"Step: "_s + m_controller->stepPillText());
    m_switch->setValue(m_controller->newFlow());
}

void OnboardingLabPage::openPersonaPopup()
{
    QList<ElegantPopupItem> items;
    int index = 0;
    for (const auto& entry : m_controller->personaEntries()) {
        ElegantPopupItem item;
        item.value = index++;
        item.label = entry.label;
        item.icon = labRoleIcon(entry.icon);
        item.selected = entry.selected;
        items.append(std::move(item));
    }
    ElegantPopupOptions options;
    options.menuWidth = kLabPopupWidth;
    showElegantPopup(
        m_personaPill, std::move(items), this,
        [this](const QVariant& value) { m_controller->choosePersona(value.toInt()); }, options);
}

void OnboardingLabPage::openStepPopup()
{
    QList<ElegantPopupItem> items;
    int index = 0;
    for (const auto& entry : m_controller->stepEntries()) {
        ElegantPopupItem item;
        item.value = index++;
        item.label = entry.title;
        item.icon = AppIcons::circleDot;
        item.selected = entry.selected;
        items.append(std::move(item));
    }
    ElegantPopupOptions options;
    options.menuWidth = kLabPopupWidth;
    showElegantPopup(
        m_stepPill, std::move(items), this,
        [this](const QVariant& value) { m_controller->chooseStep(value.toInt()); }, options);
}
