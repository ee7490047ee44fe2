#include "pages/onboarding/onboarding_walker_page.h"

#include "services/net/onboarding_http_override.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/ingestion_poll_controller.h"
#include "state/onboarding/onboarding_flavor_lines.h"
#include "state/onboarding/walker_flow.h"
#include "theme/app_theme.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/console.h"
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

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kWalkerErrorCap = 240;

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

// The failure's text form for the error view, capped: a service reply never shows in full.
QString walkerFailureText(std::exception_ptr error)
{
    QString text = AsyncErrors::describe(error);
    if (text.size() > kWalkerErrorCap) {
        text = text.left(kWalkerErrorCap) + QStringLiteral("…");
    }
    return text;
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
        const QColor accent = AppTheme::color(AppTheme::accent);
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
    DioClient& client =
        m_params.client ? *m_params.client : OnboardingHttpOverride::clientOrShared();
    m_api = std::make_shared<const OnboardingWalkerApi>(client);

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
    shell.ingestionStrip =
        new IngestionProgressStrip(new IngestionPollController(m_api, m_params.scheduler));
    shell.showBack = true;
    shell.onBack = [this] { back(); };
    shell.showSkip = true;
    shell.theme = m_params.theme;
    m_shell = new OnboardingChromeShell(std::move(shell));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);

    refresh();
}

OnboardingWalkerPage::~OnboardingWalkerPage() = default;

void OnboardingWalkerPage::refresh()
{
    AsyncErrors::detach(runRefresh());
}

void OnboardingWalkerPage::back()
{
    if (m_loading) {
        return;
    }
    AsyncErrors::detach(runBack());
}

void OnboardingWalkerPage::commit(const SubstepResult& result)
{
    if (!m_state || !m_state->currentSubstep || m_loading) {
        return;
    }
    AsyncErrors::detach(runCommit(result.editedOutputs));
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

QCoro::Task<void> OnboardingWalkerPage::runRefresh()
{
    QPointer<OnboardingWalkerPage> self(this);
    m_loading = true;
    m_error.reset();
    render();
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    std::optional<WalkerState> state;
    std::optional<QString> failure;
    try {
        state = co_await api->getState();
    } catch (...) {
        failure = walkerFailureText(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        m_error = failure;
        m_loading = false;
        render();
        co_return;
    }
    m_state = std::move(state);
    m_loading = false;
    m_canGoBack = true;
    if (PageBackButton* backButton = m_shell->topBar()->backButton()) {
        backButton->setVisible(true);
    }
    m_progress->setProgress(m_state->progress);
    const WalkerFlow::Next next = WalkerFlow::nextAfterRead(*m_state);
    switch (next.kind) {
    case WalkerFlow::Next::Kind::finish:
        co_await finishWalk();
        co_return;
    case WalkerFlow::Next::Kind::go:
        navigateAfterFrame(next.route);
        // The loading view until the step's own page opens: the beat's inline card is not
        // built, so a research beat starts nothing here before its page's identity check.
        m_loading = true;
        break;
    case WalkerFlow::Next::Kind::stay:
        break;
    }
    render();
}

QCoro::Task<void> OnboardingWalkerPage::finishWalk()
{
    QPointer<OnboardingWalkerPage> self(this);
    m_loading = true;
    render();
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    std::optional<WalkerCompletion> completion;
    try {
        completion = co_await api->complete();
    } catch (...) {
        completion.reset();
    }
    if (!self) {
        co_return;
    }
    if (!completion) {
        // A walk the service did not close is not reported as done: Retry reads the state
        // again and, with no beat left, completes again.
        m_loading = false;
        m_error = QString::fromUtf8(kCompleteFailed);
        render();
        co_return;
    }
    const auto finish = m_params.finish;
    if (finish) {
        finish(completion);
    }
}

QCoro::Task<void> OnboardingWalkerPage::runCommit(Json outputs)
{
    QPointer<OnboardingWalkerPage> self(this);
    const WalkerCurrentSubstep beat = *m_state->currentSubstep;
    m_loading = true;
    render();
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    std::optional<Json> reply;
    try {
        reply = co_await api->commitSubstep(std::move(outputs), beat.moduleId, beat.substepId);
    } catch (...) {
        reply.reset();
    }
    if (!self) {
        co_return;
    }
    if (!reply) {
        m_loading = false;
        m_error = QString::fromUtf8(kCommitFailed);
        render();
        co_return;
    }
    QList<PendingCategoryReview> reviews = PendingCategoryReview::listFromCommitReply(*reply);
    if (reviews.isEmpty()) {
        co_await runRefresh();
        co_return;
    }
    m_pendingReviews = std::move(reviews);
    m_loading = false;
    render();
}

QCoro::Task<void> OnboardingWalkerPage::runBack()
{
    QPointer<OnboardingWalkerPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    std::optional<bool> moved;
    try {
        moved = co_await api->goBack();
    } catch (...) {
        moved.reset();
    }
    if (!self) {
        co_return;
    }
    if (moved && !*moved) {
        m_canGoBack = false;
        if (PageBackButton* backButton = m_shell->topBar()->backButton()) {
            backButton->setVisible(false);
        }
        co_return;
    }
    co_await runRefresh();
}

QCoro::Task<void> OnboardingWalkerPage::introDone()
{
    QPointer<OnboardingWalkerPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_api;
    m_loading = true;
    render();
    try {
        co_await api->markIntroComplete();
    } catch (...) {
        consolePrint(QStringLiteral("[OnboardingWalker] marking the introduction failed"));
    }
    if (!self) {
        co_return;
    }
    co_await runRefresh();
}

void OnboardingWalkerPage::render()
{
    QWidget* next = nullptr;
    if (m_error) {
        m_view = View::error;
        next = buildErrorView();
    } else if (m_state && !m_loading && m_state->currentSubstep) {
        m_view = View::beat;
        next = buildBeatView();
    } else {
        m_view = View::loading;
        next = buildLoadingView();
    }
    // The old view may be running the callback that led here: it goes after this turn.
    if (m_current) {
        m_current->hide();
        m_content->removeWidget(m_current);
        m_current->deleteLater();
    }
    m_current = next;
    m_content->addWidget(next);
}

QWidget* OnboardingWalkerPage::buildErrorView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("walker-error"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, ZoomScope::pxi(this, 40), 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 10));
    column->addWidget(
        walkerText(QStringLiteral("Something stalled."), AppTheme::headlineMedium, false, true));
    auto* detail = walkerText(m_error.value_or(QString()), AppTheme::bodyMedium, true, true);
    detail->setObjectName(QStringLiteral("walker-error-detail"));
    column->addWidget(detail);
    auto* retry = new TextActionButton(
        QStringLiteral("Retry"), AppTheme::labelLarge.withWeight(600),
        [](const QWidget* w) { return AppTheme::accentText(w, AppTheme::color(AppTheme::accent)); },
        [this] { refresh(); });
    retry->setObjectName(QStringLiteral("walker-retry"));
    retry->setAccessibleName(QStringLiteral("Retry"));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return view;
}

QWidget* OnboardingWalkerPage::buildLoadingView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("walker-loading"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new OnboardingSkeleton);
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
    auto* go =
        new PrimaryButton(QStringLiteral("Let's go"), [this] { AsyncErrors::detach(introDone()); });
    go->setObjectName(QStringLiteral("walker-intro-go"));
    go->setAccessibleName(QStringLiteral("Let's go"));
    column->addWidget(go, 0, Qt::AlignHCenter);
    return view;
}

QWidget* OnboardingWalkerPage::buildBeatView()
{
    const WalkerCurrentSubstep& beat = *m_state->currentSubstep;
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("walker-beat"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 8));
    const bool isIntro = beat.kind == WalkerSubstepKind::meta && beat.moduleId == u"intro" &&
                         m_pendingReviews.isEmpty();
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
    if (!m_pendingReviews.isEmpty()) {
        rendered = new CategoryReviewPanel(m_pendingReviews, [this] {
            m_pendingReviews.clear();
            refresh();
        });
    } else {
        const WalkerFlow::Rendering rendering = WalkerFlow::renderingFor(beat);
        if (!rendering.diagnostic.isEmpty()) {
            debugPrint(rendering.diagnostic);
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
            card.generate = [api = m_api, moduleId = beat.moduleId, substepId = beat.substepId] {
                return api->generateSubstep(moduleId, substepId);
            };
            card.commit = [api = m_api, moduleId = beat.moduleId,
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
            rendered = new OnboardingSkeleton;
            break;
        case WalkerFlow::Rendering::Kind::updateBanner:
            rendered = buildBanner();
            break;
        case WalkerFlow::Rendering::Kind::inlineCard: {
            SubstepDescriptor descriptor{beat.moduleId, beat.substepId, rendering.answerType,
                                         rendering.config};
            QPointer<OnboardingWalkerPage> self(this);
            rendered = SubstepRendererRegistry::build(descriptor, [self](const SubstepResult& r) {
                if (self) {
                    self->commit(r);
                }
            });
            break;
        }
        }
    }
    column->addWidget(rendered);
    return view;
}
