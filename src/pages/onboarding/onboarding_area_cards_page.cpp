#include "pages/onboarding/onboarding_area_cards_page.h"

#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/area_card_view.h"
#include "widgets/onboarding/onboarding_skeleton.h"

#include <QPointer>
#include <QVBoxLayout>

using OnboardingPlanParts::Ink;

OnboardingAreaCardsPage::OnboardingAreaCardsPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingAreaCardsPage"));
    installFrame(true, QStringLiteral("Here's what I'll watch for you"), false);
    connect(m_controller, &OnboardingStepController::changed, this,
            &OnboardingAreaCardsPage::render);
    connect(m_controller, &AreaCardsController::failed, this, [this](const QString& message) {
        ContextUtils::safeShowSnackBar(this, message, ToastVariant::error);
    });
    load();
}

OnboardingAreaCardsPage::~OnboardingAreaCardsPage() = default;

OnboardingAreaCardsPage::View OnboardingAreaCardsPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_controller->loadError()) {
        return View::loadFailed;
    }
    if (m_controller->envelope() && !m_controller->envelope()->areas.isEmpty()) {
        return View::cards;
    }
    return View::noAreas;
}

void OnboardingAreaCardsPage::load()
{
    m_controller->load();
}

void OnboardingAreaCardsPage::pickGoal(const CardGoal& goal)
{
    m_controller->pickGoal(goal);
}

void OnboardingAreaCardsPage::toggleRow(const CardRow& row)
{
    if (m_controller->toggleRow(row)) {
        render();
    }
}

void OnboardingAreaCardsPage::connectRow(const CardRow& row)
{
    m_controller->connectRow(row);
}

void OnboardingAreaCardsPage::continueCommit()
{
    m_controller->continueCommit();
}

// ---- drawing ----------------------------------------------------------------------------

void OnboardingAreaCardsPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(onboardingSkeleton());
        break;
    case View::loadFailed: {
        auto* text =
            OnboardingPlanParts::text(QStringLiteral("I couldn't load your cards just now."),
                                      TextStyles::bodyMedium, Ink::secondary);
        text->setObjectName(QStringLiteral("area-cards-error"));
        text->setAlignment(Qt::AlignHCenter);
        m_column->addSpacing(48);
        m_column->addWidget(text);
        auto* retry = new TextActionButton(
            QStringLiteral("Retry"), TextStyles::actionLabel,
            [](const QWidget* w) { return AppTheme::accentAdapted(w, AppTheme::tokens(w).brand); },
            [this] { load(); });
        retry->setObjectName(QStringLiteral("area-cards-retry"));
        retry->setAccessibleName(QStringLiteral("Retry"));
        m_column->addWidget(retry, 0, Qt::AlignHCenter);
        break;
    }
    case View::cards:
        m_column->addWidget(buildCards());
        break;
    case View::noAreas: {
        auto* text = OnboardingPlanParts::text(
            QStringLiteral("Tell me what to track first and I will fill this in."),
            TextStyles::bodyMedium, Ink::secondary);
        text->setObjectName(QStringLiteral("area-cards-none"));
        text->setAlignment(Qt::AlignHCenter);
        m_column->addSpacing(48);
        m_column->addWidget(text);
        auto* back = new PrimaryButton(QStringLiteral("Go back"),
                                       [this] { go(QStringLiteral("/onboarding/walker")); });
        back->setObjectName(QStringLiteral("area-cards-go-back"));
        back->setAccessibleName(QStringLiteral("Go back"));
        m_column->addWidget(back, 0, Qt::AlignHCenter);
        break;
    }
    }
    m_column->addStretch(1);
}

QWidget* OnboardingAreaCardsPage::buildCards()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(OnboardingPlanParts::text(QStringLiteral("Here's what I'll watch for you"),
                                                TextStyles::hero));
    column->addWidget(
        OnboardingPlanParts::text(QStringLiteral("Untick anything you would rather I left alone."),
                                  TextStyles::bodyMedium, Ink::secondary));
    const CardsEnvelope& envelope = *m_controller->envelope();
    if (envelope.planNote && envelope.planNote->hasContent()) {
        const PlanNote& note = *envelope.planNote;
        auto* card = new DecoratedTapSurface(Qt::Vertical, {16, 16, 16, 16}, [](const QWidget* w) {
            return AppTheme::cleanCardDecorationThemed(w);
        });
        card->setObjectName(QStringLiteral("area-plan-note"));
        card->box()->setSpacing(6);
        card->box()->addWidget(OnboardingPlanParts::text(QStringLiteral("What I make of this"),
                                                         TextStyles::sectionLabel, Ink::secondary));
        card->box()->addWidget(OnboardingPlanParts::text(note.summary, TextStyles::cardText));
        if (!note.cadenceNote.trimmed().isEmpty()) {
            card->box()->addWidget(
                OnboardingPlanParts::text(note.cadenceNote, TextStyles::cardText, Ink::secondary));
        }
        if (!note.weakness.trimmed().isEmpty()) {
            card->box()->addSpacing(4);
            card->box()->addWidget(
                OnboardingPlanParts::text(QStringLiteral("Where this could fall short"),
                                          TextStyles::sectionLabel, Ink::secondary));
            card->box()->addWidget(OnboardingPlanParts::text(note.weakness, TextStyles::cardText));
        }
        column->addWidget(card);
    }
    const bool saving = m_controller->isSaving();
    const bool busy = m_controller->isRecomputing() || saving;
    for (const AreaCard& area : envelope.areas) {
        AreaCard shown = area;
        for (CardRow& row : shown.rows) {
            row.ticked = cardShownTick(row, m_controller->untickedRowIds());
        }
        AreaCardView::Actions actions;
        actions.goal = [this](const CardGoal& goal) { pickGoal(goal); };
        actions.row = [this](const CardRow& row) { toggleRow(row); };
        actions.connect = [this](const CardRow& row) { connectRow(row); };
        column->addWidget(new AreaCardView(std::move(shown), std::move(actions), busy));
    }
    auto* button =
        saving ? new PrimaryButton(QStringLiteral("Saving…"), {})
               : new PrimaryButton(QStringLiteral("Continue"), [this] { continueCommit(); });
    button->setObjectName(QStringLiteral("area-cards-continue"));
    button->setAccessibleName(saving ? QStringLiteral("Saving…") : QStringLiteral("Continue"));
    column->addWidget(button, 0, Qt::AlignRight);
    return box;
}
