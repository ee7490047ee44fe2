#include "pages/onboarding/onboarding_choice_steps.h"

#include "pages/onboarding/onboarding_step_controls.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/text_controller.h"
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/onboarding_skeleton.h"
#include "widgets/onboarding/research_step_widgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace OnboardingChoiceStepsUi {

using Json = nlohmann::ordered_json;
using OnboardingPlanParts::Ink;
using namespace OnboardingStepControls;

StyledTextLabel* errorText(const QString& text)
{
    return ResearchUi::label(text, TextStyles::cardText, ResearchUi::Ink::error);
}

// A small round dot; green from 0.75, orange below, nothing at 0 or less.
class ConfidenceDot final : public QWidget {
public:
    explicit ConfidenceDot(double confidence)
        : m_confidence(confidence)
    {
        setObjectName(QStringLiteral("achievement-confidence-dot"));
        setFixedSize(6, 6);
    }
    [[nodiscard]] bool isHigh() const { return m_confidence >= 0.75; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isHigh() ? AppTheme::successClr(this) : AppTheme::warningClr(this));
        painter.drawEllipse(rect());
    }

private:
    double m_confidence;
};

// A card with a tick and a content column; the whole card toggles.
QWidget* tickCard(bool ticked, const QString& name, QWidget* content,
                  std::function<void(bool)> onChange, const QString& objectName)
{
    auto* inner = new QWidget;
    auto* row = hbox(inner, 12);
    auto* tick =
        new ElegantTickBox(ticked, [](const QWidget* w) { return AppTheme::tokens(w).accent; });
    tick->setAccessibleName(name);
    tick->setObjectName(objectName + QStringLiteral("-tick"));
    QObject::connect(tick, &ElegantTickBox::toggled, tick,
                     [onChange](bool value) { onChange(value); });
    row->addWidget(tick, 0, Qt::AlignTop);
    row->addWidget(content, 1);
    auto* card = new ElegantCard(inner);
    card->setObjectName(objectName);
    card->setElevation(ElegantElevation::flat);
    card->setAccessibleName(name);
    card->setOnTap([onChange, ticked] { onChange(!ticked); });
    return card;
}

} // namespace OnboardingChoiceStepsUi

using namespace OnboardingChoiceStepsUi;

// ---- shared -------------------------------------------------------------------------------

OnboardingChoiceStepPage::OnboardingChoiceStepPage(Params params, ChoiceStepController* step,
                                                   QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), step, parent)
    , m_choice(step)
{
}

void OnboardingChoiceStepPage::followStep()
{
    connect(m_choice, &OnboardingStepController::changed, this, [this] { render(); });
}

QWidget* OnboardingChoiceStepPage::errorView(const QString& heading, std::function<void()> retry)
{
    return OnboardingStepControls::errorView(heading, m_choice->loadError().value_or(QString()),
                                             std::move(retry));
}

// ---- competitors --------------------------------------------------------------------------

OnboardingCompetitorsPage::OnboardingCompetitorsPage(Params params, QWidget* parent)
    : OnboardingChoiceStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingCompetitorsPage"));
    installFrame(true, QStringLiteral("Keep an eye on your competitors"), false);
    followStep();
    connect(m_controller, &CompetitorsController::commitFailed, this,
            [this](const QString& message) {
                ContextUtils::safeShowSnackBar(this, message, ToastVariant::error);
            });
    bootstrap();
}

OnboardingChoiceStepPage::View OnboardingCompetitorsPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_controller->loadError() && m_controller->proposals().isEmpty()) {
        return View::loadFailed;
    }
    return m_controller->proposals().isEmpty() ? View::empty : View::ready;
}

void OnboardingCompetitorsPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingCompetitorsPage::toggleProposal(const QString& id)
{
    m_controller->toggleProposal(id);
    render();
}

void OnboardingCompetitorsPage::onContinue()
{
    m_controller->onContinue();
}

void OnboardingCompetitorsPage::onSkip()
{
    m_controller->onSkip();
}

void OnboardingCompetitorsPage::render()
{
    const bool committing = m_controller->isCommitting();
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(onboardingSkeleton());
        break;
    case View::loadFailed:
        m_column->addWidget(errorView(QStringLiteral("We couldn't load your competitors yet."),
                                      [this] { bootstrap(); }));
        break;
    case View::empty: {
        std::function<void()> skip;
        if (!committing) {
            skip = [this] { onSkip(); };
        }
        m_column->addWidget(emptyView(
            QStringLiteral("competitors-empty"),
            QStringLiteral("We didn't find any competitors to suggest yet."),
            QStringLiteral("You can always add some to keep an eye on later."),
            {primary(committing ? QStringLiteral("Saving...") : QStringLiteral("Continue"),
                     std::move(skip), QStringLiteral("competitors-empty-continue"))}));
        break;
    }
    case View::ready: {
        auto* heading = OnboardingPlanParts::text(m_controller->title(), TextStyles::headlineSmall);
        heading->setObjectName(QStringLiteral("competitors-title"));
        m_column->addWidget(heading);
        m_column->addWidget(
            OnboardingPlanParts::text(QString::fromUtf8(ResearchCompetitorsChapter::kIntro),
                                      TextStyles::cardText, Ink::secondary));
        for (int i = 0; i < m_controller->proposals().size(); ++i) {
            const CompetitorProposalEntry& proposal = m_controller->proposals().at(i);
            m_column->addWidget(ResearchCompetitorsChapter::card(
                proposal, m_controller->selectedIds().contains(proposal.id),
                [this, id = proposal.id] { toggleProposal(id); }, i % 2 == 1));
        }
        std::function<void()> skip;
        std::function<void()> next;
        if (!committing) {
            skip = [this] { onSkip(); };
            next = [this] { onContinue(); };
        }
        m_column->addWidget(skipAndContinue(QStringLiteral("competitors"), committing,
                                            std::move(skip), std::move(next)));
        break;
    }
    }
    m_column->addStretch(1);
}

// ---- achievement --------------------------------------------------------------------------

OnboardingAchievementPage::OnboardingAchievementPage(Params params, QWidget* parent)
    : OnboardingChoiceStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingAchievementPage"));
    installFrame(true, QStringLiteral("Pick what you want me to work on for you"), false);
    followStep();
    bootstrap();
}

OnboardingChoiceStepPage::View OnboardingAchievementPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_controller->loadError() && m_controller->proposals().isEmpty()) {
        return View::loadFailed;
    }
    return m_controller->proposals().isEmpty() ? View::empty : View::ready;
}

void OnboardingAchievementPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingAchievementPage::toggleProposal(int position, bool value)
{
    if (position < 0 || position >= m_controller->proposals().size()) {
        return;
    }
    m_controller->toggleProposal(position, value);
    render();
}

void OnboardingAchievementPage::toggleAll(bool value)
{
    m_controller->toggleAll(value);
    render();
}

void OnboardingAchievementPage::skip()
{
    m_controller->skip();
}

void OnboardingAchievementPage::onContinue()
{
    m_controller->onContinue();
}

void OnboardingAchievementPage::render()
{
    const bool submitting = m_controller->isCommitting();
    OnboardingPlanParts::clear(m_column);
    const QString saving = QStringLiteral("Saving…");
    switch (view()) {
    case View::loading:
        m_column->addWidget(onboardingSkeleton());
        break;
    case View::loadFailed:
        m_column->addWidget(
            errorView(QStringLiteral("We couldn't load the outcomes we'd pitch to you."),
                      [this] { bootstrap(); }));
        break;
    case View::empty: {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("achievement-empty"));
        auto* column = vbox(box, 12);
        column->addWidget(OnboardingPlanParts::text(
                              QStringLiteral("I'll line up your outcomes as I get to know you."),
                              TextStyles::rowHeading),
                          0, Qt::AlignHCenter);
        column->addWidget(OnboardingPlanParts::text(
            QStringLiteral(
                "Nothing to pick just yet. I'll keep learning from your accounts and the "
                "research, and surface outcomes on your dashboard as they take shape."),
            TextStyles::cardText, Ink::tertiary));
        std::function<void()> next;
        std::function<void()> retry;
        if (!submitting) {
            next = [this] { skip(); };
            retry = [this] { bootstrap(); };
        }
        auto* actions = new QWidget;
        auto* row = hbox(actions, 12);
        row->addWidget(primary(submitting ? saving : QStringLiteral("Continue"), std::move(next),
                               QStringLiteral("achievement-empty-continue")));
        row->addWidget(textButton(QStringLiteral("Try again"), std::move(retry),
                                  QStringLiteral("achievement-try-again")));
        column->addWidget(actions, 0, Qt::AlignHCenter);
        m_column->addWidget(centred(box));
        break;
    }
    case View::ready: {
        const qsizetype count = m_controller->proposals().size();
        m_column->addWidget(OnboardingPlanParts::text(
            QStringLiteral("Pick what you want me to work on for you"), TextStyles::headlineSmall));
        m_column->addWidget(OnboardingPlanParts::text(
            QStringLiteral(
                "Tick what you want off your plate. If it's all of it, tap \"Do it all for "
                "me\" up top."),
            TextStyles::cardText, Ink::secondary));
        if (count < 4) {
            m_column->addWidget(OnboardingPlanParts::text(
                count == 1
                    ? QStringLiteral("I found the one outcome that matches your business exactly. "
                                     "This is the one worth starting with.")
                    : QStringLiteral("I found the outcomes that match your business exactly. "
                                     "These are the ones worth starting with."),
                TextStyles::cardText, Ink::secondary));
        }
        auto* allTexts = new QWidget;
        auto* allColumn = vbox(allTexts, 2);
        allColumn->addWidget(
            OnboardingPlanParts::text(QStringLiteral("Do it all for me"), TextStyles::rowTitle));
        allColumn->addWidget(OnboardingPlanParts::text(
            count >= 4 ? QStringLiteral("Take everything below off my plate.")
                       : (count == 1 ? QStringLiteral("Do this for me.")
                                     : QStringLiteral("Do these for me.")),
            TextStyles::cardText, Ink::secondary));
        m_column->addWidget(tickCard(
            m_controller->allPicked(), QStringLiteral("Do it all for me"), allTexts,
            [this](bool value) { toggleAll(value); }, QStringLiteral("achievement-all")));
        for (int i = 0; i < count; ++i) {
            const AchievementProposalEntry& proposal = m_controller->proposals().at(i);
            auto* texts = new QWidget;
            auto* column = vbox(texts, 6);
            auto* titleRow = new QHBoxLayout;
            titleRow->setSpacing(8);
            titleRow->addWidget(OnboardingPlanParts::text(proposal.title, TextStyles::rowTitle), 1);
            if (proposal.confidence > 0) {
                titleRow->addWidget(new ConfidenceDot(proposal.confidence), 0, Qt::AlignVCenter);
            }
            column->addLayout(titleRow);
            if (!proposal.rationale.isEmpty()) {
                auto* rationale = new ElegantCard(OnboardingPlanParts::text(
                    proposal.rationale, TextStyles::cardText, Ink::secondary));
                rationale->setElevation(ElegantElevation::flat);
                rationale->setAccent(AppTheme::tokens(rationale).accent);
                column->addWidget(rationale);
            }
            m_column->addWidget(tickCard(
                m_controller->picked().contains(i), proposal.title, texts,
                [this, i](bool value) { toggleProposal(i, value); },
                QStringLiteral("achievement-row")));
        }
        if (m_controller->hasSubmitError()) {
            auto* error = errorText(QString::fromUtf8(kSubmitFailed));
            error->setObjectName(QStringLiteral("achievement-error"));
            m_column->addWidget(error);
        }
        QList<QWidget*> footer;
        if (!canContinue() && !submitting) {
            footer.append(OnboardingPlanParts::text(
                QStringLiteral("Pick at least one to continue."), TextStyles::note, Ink::tertiary));
        }
        std::function<void()> next;
        if (canContinue()) {
            next = [this] { onContinue(); };
        }
        footer.append(primary(submitting ? saving : QStringLiteral("Continue"), std::move(next),
                              QStringLiteral("achievement-continue")));
        m_column->addWidget(endRow(footer));
        break;
    }
    }
    m_column->addStretch(1);
}

// ---- footprint ----------------------------------------------------------------------------

OnboardingFootprintPage::OnboardingFootprintPage(Params params, QWidget* parent)
    : OnboardingChoiceStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingFootprintPage"));
    installFrame(true, QStringLiteral("Where do you operate?"), false);
    followStep();
    // The row cards read the rows' text controllers: they go before the rows do.
    connect(m_controller, &FootprintController::rowsReplacing, this,
            [this] { OnboardingPlanParts::clear(m_column); });
    bootstrap();
}

OnboardingFootprintPage::~OnboardingFootprintPage()
{
    // The row cards read the controllers until they go.
    OnboardingPlanParts::clear(m_column);
}

OnboardingFootprintPage::Mode OnboardingFootprintPage::mode() const
{
    if (m_controller->isLoading()) {
        return Mode::loading;
    }
    if (m_controller->loadError()) {
        return Mode::loadFailed;
    }
    return m_controller->isSingleLocation() ? Mode::singleLocation : Mode::rows;
}

void OnboardingFootprintPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingFootprintPage::addRow()
{
    if (m_controller->addRow()) {
        render();
    }
}

void OnboardingFootprintPage::removeRow(int index)
{
    if (m_controller->removeRow(index)) {
        render();
    }
}

void OnboardingFootprintPage::toggleHq(int index)
{
    if (m_controller->toggleHq(index)) {
        render();
    }
}

void OnboardingFootprintPage::showRows()
{
    m_controller->showRows();
    render();
}

void OnboardingFootprintPage::onContinue()
{
    m_controller->onContinue();
}

void OnboardingFootprintPage::onSkip()
{
    m_controller->onSkip();
}

void OnboardingFootprintPage::refreshContinue()
{
    if (m_continue) {
        auto* button = static_cast<PrimaryButton*>(m_continue.data());
        button->setOnPressed(canContinue() ? std::function<void()>([this] { onContinue(); })
                                           : std::function<void()>());
    }
}

void OnboardingFootprintPage::render()
{
    const bool submitting = m_controller->isCommitting();
    OnboardingPlanParts::clear(m_column);
    const QString saving = QStringLiteral("Saving...");
    switch (mode()) {
    case Mode::loading:
        m_column->addWidget(onboardingSkeleton());
        break;
    case Mode::loadFailed:
        m_column->addWidget(errorView(QStringLiteral("We couldn't load your location details."),
                                      [this] { bootstrap(); }));
        break;
    case Mode::singleLocation: {
        auto* inner = new QWidget;
        inner->setObjectName(QStringLiteral("footprint-single-location"));
        auto* column = vbox(inner, 12);
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        auto* tile = new ElegantCard(new LineIconView(
            AppIcons::pin, 20, [](const QWidget* w) { return AppTheme::tokens(w).accent; }));
        tile->setElevation(ElegantElevation::flat);
        tile->setAccent(AppTheme::tokens(tile).accent);
        top->addWidget(tile, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(OnboardingPlanParts::text(QStringLiteral("You run from one place, right?"),
                                                   TextStyles::rowHeading));
        texts->addWidget(OnboardingPlanParts::text(
            m_controller->description().isEmpty()
                ? QStringLiteral("Confirm and I'll treat this as your one location. If that is not "
                                 "right, you can add the rest yourself.")
                : m_controller->description(),
            TextStyles::cardText, Ink::secondary));
        top->addLayout(texts, 1);
        column->addLayout(top);
        if (m_controller->hasSaveError()) {
            column->addWidget(errorText(QString::fromUtf8(kSingleSaveFailed)));
        }
        std::function<void()> more;
        std::function<void()> yes;
        if (!submitting) {
            more = [this] { showRows(); };
            yes = [this] { onSkip(); };
        }
        column->addWidget(
            endRow({textButton(QStringLiteral("Actually, I have more locations"), std::move(more),
                               QStringLiteral("footprint-more-locations")),
                    primary(submitting ? saving : QStringLiteral("Yes, just one place"),
                            std::move(yes), QStringLiteral("footprint-one-place"))}));
        m_column->addWidget(new ElegantCard(inner));
        break;
    }
    case Mode::rows: {
        auto* heading = OnboardingPlanParts::text(m_controller->title(), TextStyles::headlineSmall);
        heading->setObjectName(QStringLiteral("footprint-title"));
        m_column->addWidget(heading);
        m_column->addWidget(OnboardingPlanParts::text(
            m_controller->description().isEmpty()
                ? QStringLiteral("Add each location, site, or outlet. You can mark "
                                 "one as your head office.")
                : m_controller->description(),
            TextStyles::cardText, Ink::secondary));
        ResearchOperatesChapter::Params rowParams;
        rowParams.onRemoveRow = [this](int index) {
            QTimer::singleShot(0, this, [this, index] { removeRow(index); });
        };
        rowParams.onToggleHq = [this](int index) {
            QTimer::singleShot(0, this, [this, index] { toggleHq(index); });
        };
        const int count = int(m_controller->rows().size());
        for (int i = 0; i < count; ++i) {
            OperatesLocationRow* row = m_controller->rows().at(i).get();
            m_column->addWidget(
                ResearchOperatesChapter::locationRow(row, i, count >= 2, rowParams));
            connect(row->controller(), &TextController::textChanged,
                    m_column->itemAt(m_column->count() - 1)->widget(),
                    [this] { refreshContinue(); });
        }
        if (qint64(count) < m_controller->maxLocations()) {
            auto* add = new PrimaryButton(ButtonStyles::quiet, QStringLiteral("Add location"),
                                          [this] { addRow(); });
            add->setObjectName(QStringLiteral("footprint-add-location"));
            add->setAccessibleName(QStringLiteral("Add location"));
            add->setAppIcon(AppIcons::plus);
            add->setWidth(PrimaryButton::kFill);
            m_column->addWidget(add);
        }
        if (m_controller->hasSaveError()) {
            m_column->addWidget(errorText(QString::fromUtf8(kListSaveFailed)));
        }
        auto* next = primary(submitting ? saving : QStringLiteral("Continue"), {},
                             QStringLiteral("footprint-continue"));
        m_continue = next;
        m_column->addWidget(next, 0, Qt::AlignRight);
        refreshContinue();
        std::function<void()> single;
        if (!submitting) {
            single = [this] { onSkip(); };
        }
        m_column->addWidget(textButton(QStringLiteral("I run from a single location"),
                                       std::move(single), QStringLiteral("footprint-single")),
                            0, Qt::AlignHCenter);
        break;
    }
    }
    m_column->addStretch(1);
}
