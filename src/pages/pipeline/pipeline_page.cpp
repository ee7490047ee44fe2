#include "pages/pipeline/pipeline_page.h"

#include "state/people/people_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/people_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QWidget* pipelineStateCard(QWidget* icon, const QString& heading, const QString& text,
                           QWidget* action = nullptr)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(10);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new StyledTextLabel(heading, TextStyles::headlineSmall);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* body = new StyledTextLabel(text, TextStyles::bodyMedium,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    body->setAlignment(Qt::AlignHCenter);
    column->addWidget(body);
    if (action) {
        column->addSpacing(4);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    auto* card = new ElegantCard(box);
    card->setMaximumWidth(520);
    auto* host = new QWidget;
    auto* hostColumn = new QVBoxLayout(host);
    hostColumn->addStretch(1);
    hostColumn->addWidget(card, 0, Qt::AlignHCenter);
    hostColumn->addStretch(2);
    return host;
}

// The loading placeholder: five cards, each with two bars (200 x 18 over 260 x 14).
SkeletonCardList pipelinePlaceholder()
{
    return {.shapes = {SkeletonShape::bar({0, 0, 200, 18}), SkeletonShape::bar({0, 26, 260, 14})},
            .height = 40,
            .count = 5,
            .spacing = 8,
            .name = u"pipelineSkeleton"_s};
}

} // namespace

PipelinePage::PipelinePage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
{
    setObjectName(u"PipelinePage"_s);
    Q_ASSERT(m_controller);
    const QPointer<PipelinePage> self(this);
    PipelineController* controller = m_controller.get();
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Pipeline"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"pipeline"_s,
                 .title = u"Pipeline"_s,
                 .description = u"The people you are working toward a deal with, and where each "
                                "one stands. Ask me in chat to log or update a prospect."_s,
                 .eyebrow = u"What is your"_s,
                 .example = u"A prospect at day 7, waiting on a proposal, follow up Friday."_s,
             },
         .showBack = true,
         .maxContentWidth = 1280,
         .scrollable = true,
         .states = {
             .loading =
                 [] { return skeletonCards(pipelinePlaceholder(), SkeletonStyles::shimmer); },
             .empty =
                 [] {
                     auto* icon = new LineIconView(AppIcons::trendingUp, 40, [](const QWidget*) {
                         QColor tone(PeopleColours::kOverdue);
                         tone.setAlphaF(0.6);
                         return tone;
                     });
                     auto* state = pipelineStateCard(
                         icon, u"No pipeline yet"_s,
                         u"Tell me about a prospect in chat and I will start tracking it here."_s);
                     state->setObjectName(u"pipelineEmpty"_s);
                     return state;
                 },
             .error =
                 [controller](const QString& message, std::function<void()>) {
                     auto* icon =
                         new LineIconView(AppIcons::circleExclamationPoint, 40, [](const QWidget*) {
                             return QColor(PeopleColours::kWarning);
                         });
                     auto* retry = new PrimaryButton(
                         u"Try again"_s, [controller] { AsyncErrors::detach(controller->load()); });
                     retry->setObjectName(u"pipelineRetry"_s);
                     auto* state = pipelineStateCard(icon, u"I couldn't load your pipeline"_s,
                                                     message, retry);
                     state->setObjectName(u"pipelineError"_s);
                     return state;
                 },
             .content = [this] { return buildList(); },
         },
         // A pull loads the prospects again.
         .onRefresh =
             PullToRefresh::whileAlive(self, [self] { return self->m_controller->load(); })});
    m_states = m_frame->states();
    PhaseSource phases;
    phases.phase = [controller] { return pagePhaseOf(controller->phase()); };
    phases.errorText = [controller] { return controller->error().value_or(QString()); };
    // The list shows the prospects of the last load: it is built anew on every change.
    phases.rebuildContent = true;
    m_frame->bind(controller, std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(controller->load());
}

PipelinePage::~PipelinePage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

QWidget* PipelinePage::buildList()
{
    auto* content = new QWidget;
    content->setObjectName(u"pipelineList"_s);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(8);
    column->addWidget(new StyledTextLabel(
        u"Read-only for now. Ask me in chat to log or update a prospect."_s, TextStyles::bodySmall,
        [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    for (const PipelineProspect& prospect : m_controller->data().prospects) {
        auto* inner = new QWidget;
        auto* lines = new QVBoxLayout(inner);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        auto* name = new StyledTextLabel(prospect.name, TextStyles::titleMediumStrong);
        name->setWordWrap(false);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        top->addWidget(name, 1);
        if (prospect.isOverdue()) {
            auto* chip = new ElegantToneChip(u"Overdue"_s, ElegantTone::warning);
            chip->setObjectName(u"overdueChip"_s);
            top->addWidget(chip);
        }
        if (prospect.stage) {
            top->addWidget(new ElegantToneChip(*prospect.stage, ElegantTone::neutral));
        }
        lines->addLayout(top);
        const QString meta = PeopleRules::prospectMetaLine(prospect);
        if (!meta.isEmpty()) {
            auto* metaLabel =
                new StyledTextLabel(meta, TextStyles::bodySmall,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); });
            metaLabel->setObjectName(u"prospectMeta"_s);
            lines->addWidget(metaLabel);
        }
        if (prospect.nextAction && !prospect.nextAction->trimmed().isEmpty()) {
            lines->addWidget(new StyledTextLabel(
                u"Next: "_s + prospect.nextAction->trimmed(), TextStyles::bodySmall,
                [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
        }
        auto* card = new ElegantCard(inner);
        card->setObjectName(u"prospectCard"_s);
        card->setAccessibleName(prospect.name);
        card->setRadius(6);
        if (prospect.isOverdue()) {
            card->setAccent(QColor(PeopleColours::kOverdue));
        }
        column->addWidget(card);
    }
    column->addStretch(1);
    return content;
}
