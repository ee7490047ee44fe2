#include "pages/onboarding/onboarding_walker_page.h"

#include "services/net/onboarding_http_override.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/ingestion_poll_controller.h"
#include "state/onboarding/onboarding_flavor_lines.h"
#include "state/onboarding/walker_flow.h"
#include "theme/app_theme.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/rebuilt_part.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "widgets/onboarding/category_review_panel.h"
#include "widgets/onboarding/ingestion_progress_strip.h"
#include "widgets/onboarding/onboarding_flavor_strip.h"
#include "widgets/onboarding/onboarding_layout.h"
#include "widgets/onboarding/onboarding_progress_strip.h"
#include "widgets/onboarding/onboarding_skeleton.h"
#include "widgets/onboarding/substeps/research_confirm_card.h"
#include "widgets/onboarding/substeps/substep_renderer_registry.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

StyledTextLabel* walkerText(const QString& text, const TextStyle& style, bool secondary,
                            bool centred)
{
    auto* label = new StyledTextLabel(text, style, [secondary](const QWidget* w) {
        return secondary ? AppTheme::txtSecondary(w) : AppTheme::txtPrimary(w);
    });
    label->setWordWrap(true);
    if (centred) {
        label->setAlignment(Qt::AlignHCenter);
    }
    return label;
}

// The tinted box of the update banner.
class WalkerBannerBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = AppTheme::tokens(this).accent;
        const double radius = ZoomScope::px(this, 12);
        painter.setBrush(AppTheme::withOpacity(accent, 0.08));
        painter.setPen(QPen(AppTheme::withOpacity(accent, 0.2), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

} // namespace

OnboardingWalkerPage::OnboardingWalkerPage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("OnboardingWalkerPage"));
    if (!m_params.controller) {
        DioClient& client =
            m_params.client ? *m_params.client : OnboardingHttpOverride::clientOrShared();
        m_params.controller = std::make_unique<WalkerController>(
            WalkerController::Inputs{std::make_shared<const OnboardingWalkerApi>(client)});
    }
    m_controller = m_params.controller.release();
    m_controller->setParent(this);

    auto* content = new QWidget;
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    QScrollArea* body = OnboardingLayout::scrollColumn(content, 1008, 24, 24);
    body->setAccessibleName(QStringLiteral("Onboarding"));

    m_progress = new OnboardingProgressStrip({WalkerProgress{}, {}, m_params.userName});
    OnboardingChromeShell::Params shell;
    shell.body = body;
    shell.progressStrip = m_progress;
    shell.ingestionStrip = new IngestionProgressStrip(
        new IngestionPollController(m_controller->api(), m_params.scheduler));
    shell.showBack = true;
    shell.onBack = [this] { back(); };
    shell.showSkip = true;
    shell.theme = m_params.theme;
    m_shell = new OnboardingChromeShell(std::move(shell));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);

    connect(m_controller, &WalkerController::changed, this, &OnboardingWalkerPage::render);
    connect(m_controller, &WalkerController::stateRead, this, [this] {
        showBack(true);
        m_progress->setProgress(m_controller->state()->progress);
    });
    connect(m_controller, &WalkerController::backRefused, this, [this] { showBack(false); });
    connect(m_controller, &WalkerController::navigate, this,
            &OnboardingWalkerPage::navigateAfterFrame);
    connect(m_controller, &WalkerController::finished, this,
            [this](const WalkerCompletion& completion) {
                const auto finish = m_params.finish;
                if (finish) {
                    finish(completion);
                }
            });
    refresh();
}

OnboardingWalkerPage::~OnboardingWalkerPage() = default;

void OnboardingWalkerPage::refresh()
{
    m_controller->refresh();
}

void OnboardingWalkerPage::back()
{
    m_controller->back();
}

void OnboardingWalkerPage::commit(const SubstepResult& result)
{
    m_controller->commit(result.editedOutputs);
}

void OnboardingWalkerPage::showBack(bool shown)
{
    if (PageBackButton* backButton = m_shell->topBar()->backButton()) {
        backButton->setVisible(shown);
    }
}

void OnboardingWalkerPage::navigateAfterFrame(const QString& route)
{
    QTimer::singleShot(0, this, [this, route] {
        const auto go = m_params.go;
        if (go) {
            go(route);
        }
    });
}

void OnboardingWalkerPage::render()
{
    QWidget* next = nullptr;
    const std::optional<WalkerState>& state = m_controller->state();
    if (m_controller->errorText()) {
        m_view = View::error;
        next = new StateCard({.title = QStringLiteral("Something stalled."),
                              .message = m_controller->errorText().value_or(QString()),
                              .actionLabel = QStringLiteral("Retry"),
                              .action = [this] { refresh(); },
                              .messageName = QStringLiteral("walker-error-detail"),
                              .actionName = QStringLiteral("walker-retry")},
                             StateCardStyles::stalledStep);
        next->setObjectName(QStringLiteral("walker-error"));
    } else if (state && !m_controller->isLoading() && state->currentSubstep) {
        m_view = View::beat;
        next = buildBeatView();
    } else {
        m_view = View::loading;
        next = buildLoadingView();
    }
    // The old view may be running the callback that led here: it goes after this turn.
    swapRebuiltPart(m_current, next, m_content);
}

QWidget* OnboardingWalkerPage::buildLoadingView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("walker-loading"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(onboardingSkeleton());
    if (!OnboardingFlavorLines::linesOf(m_params.role).isEmpty()) {
        column->addWidget(new ScaledGap(20));
        column->addWidget(new OnboardingFlavorStrip(m_params.role));
    }
    return view;
}

QWidget* OnboardingWalkerPage::buildBanner()
{
    auto* box = new WalkerBannerBox;
    box->setObjectName(QStringLiteral("walker-update-banner"));
    auto* column = new QVBoxLayout(box);
    const int pad = ZoomScope::pxi(this, 20);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(ZoomScope::pxi(this, 8));
    column->addWidget(walkerText(QStringLiteral("This step needs an update."),
                                 AppTheme::bodyLarge.withWeight(600), false, false));
    column->addWidget(walkerText(QStringLiteral("Skip it for now and carry on. Nothing important "
                                                "is lost."),
                                 AppTheme::bodyMedium, true, false));
    auto* skip = new PrimaryButton(QStringLiteral("Skip for now"), [this] {
        commit(SubstepResult{Json{{"skipped", true}}});
    });
    skip->setObjectName(QStringLiteral("walker-banner-skip"));
    skip->setAccessibleName(QStringLiteral("Skip for now"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(skip);
    column->addLayout(row);
    return box;
}

QWidget* OnboardingWalkerPage::buildIntro(const WalkerCurrentSubstep& beat)
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("walker-intro"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 16));
    column->addWidget(walkerText(beat.title.value_or(QStringLiteral("Introduction")),
                                 AppTheme::headlineSmall, false, true));
    column->addWidget(walkerText(QStringLiteral("We've got the basics from your earlier "
                                                "selections. Tap below and we'll move on to what "
                                                "we've found about you."),
                                 AppTheme::bodyMedium, true, true));
    auto* go = new PrimaryButton(QStringLiteral("Let's go"), [this] { m_controller->introDone(); });
    go->setObjectName(QStringLiteral("walker-intro-go"));
    go->setAccessibleName(QStringLiteral("Let's go"));
    column->addWidget(go, 0, Qt::AlignHCenter);
    return view;
}

QWidget* OnboardingWalkerPage::buildBeatView()
{
    const WalkerCurrentSubstep& beat = *m_controller->state()->currentSubstep;
    const QList<PendingCategoryReview>& reviews = m_controller->pendingReviews();
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("walker-beat"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 8));
    const bool isIntro =
        beat.kind == WalkerSubstepKind::meta && beat.moduleId == u"intro" && reviews.isEmpty();
    if (beat.title && !isIntro) {
        auto* title = walkerText(*beat.title, AppTheme::headlineMedium, false, true);
        title->setObjectName(QStringLiteral("walker-beat-title"));
        column->addWidget(title);
    }
    if (beat.description && !beat.description->isEmpty() && !isIntro) {
        auto* description = walkerText(*beat.description, AppTheme::bodyMedium, true, true);
        description->setObjectName(QStringLiteral("walker-beat-description"));
        column->addWidget(description);
    }
    column->addWidget(new ScaledGap(16));

    QWidget* rendered = nullptr;
    if (!reviews.isEmpty()) {
        rendered = new CategoryReviewPanel(reviews, [this] { m_controller->reviewsDone(); });
    } else {
        const WalkerFlow::Rendering rendering = WalkerFlow::renderingFor(beat);
        if (!rendering.diagnostic.isEmpty()) {
            debugPrint(lcOnboarding(), rendering.diagnostic);
        }
        switch (rendering.kind) {
        case WalkerFlow::Rendering::Kind::researchCard: {
            ResearchConfirmCard::Params card;
            card.moduleId = beat.moduleId;
            card.substepId = beat.substepId;
            card.title = beat.title.value_or(QStringLiteral("Tell us about you"));
            card.description = beat.description;
            card.onDone = [this] { refresh(); };
            card.role = m_params.role;
            card.generate = [api = m_controller->api(), moduleId = beat.moduleId,
                             substepId = beat.substepId] {
                return api->generateSubstep(moduleId, substepId);
            };
            card.commit = [api = m_controller->api(), moduleId = beat.moduleId,
                           substepId = beat.substepId](nlohmann::ordered_json outputs) {
                return api->commitSubstep(std::move(outputs), moduleId, substepId);
            };
            rendered = new ResearchConfirmCard(std::move(card));
            break;
        }
        case WalkerFlow::Rendering::Kind::intro:
            rendered = buildIntro(beat);
            break;
        case WalkerFlow::Rendering::Kind::routedSkeleton:
            rendered = onboardingSkeleton();
            break;
        case WalkerFlow::Rendering::Kind::updateBanner:
            rendered = buildBanner();
            break;
        case WalkerFlow::Rendering::Kind::inlineCard: {
            SubstepDescriptor descriptor{beat.moduleId, beat.substepId, rendering.answerType,
                                         rendering.config};
            QPointer<OnboardingWalkerPage> self(this);
            rendered = SubstepRendererRegistry::build(
                descriptor,
                [self](const SubstepResult& r) {
                    if (self) {
                        self->commit(r);
                    }
                },
                m_params.substepCalls);
            break;
        }
        }
    }
    column->addWidget(rendered);
    return view;
}
