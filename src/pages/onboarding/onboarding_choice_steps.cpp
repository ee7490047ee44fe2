#include "pages/onboarding/onboarding_choice_steps.h"

#include "pages/onboarding/onboarding_step_controls.h"
#include "services/dio_exception.h"
#include "services/onboarding_walker_api.h"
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
QWidget* tickCard(bool ticked, const QString& name, QWidget* content, std::function<void(bool)> onChange,
                  const QString& objectName)
{
    auto* inner = new QWidget;
    auto* row = hbox(inner, 12);
    auto* tick = new ElegantTickBox(ticked, [](const QWidget*) { return AppTheme::color(AppTheme::accent); });
    tick->setAccessibleName(name);
    tick->setObjectName(objectName + QStringLiteral("-tick"));
    QObject::connect(tick, &ElegantTickBox::toggled, tick, [onChange](bool value) { onChange(value); });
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

OnboardingChoiceStepPage::OnboardingChoiceStepPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), parent)
{
}

QCoro::Task<std::optional<Json>> OnboardingChoiceStepPage::readConfig(QString moduleId)
{
    QPointer<OnboardingChoiceStepPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    try {
        const WalkerState state = co_await api->getState();
        if (!self) {
            co_return std::nullopt;
        }
        if (state.currentSubstep && state.currentSubstep->moduleId != moduleId) {
            QTimer::singleShot(0, this, [this] { goToWalker(); });
            co_return std::nullopt;
        }
        co_return state.currentSubstep ? state.currentSubstep->configObject() : Json::object();
    } catch (...) {
        if (self) {
            m_loadError = AsyncErrors::describe(std::current_exception());
            m_loading = false;
        }
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<bool>> OnboardingChoiceStepPage::commit(Json outputs, QString moduleId,
                                                                  QString substepId)
{
    QPointer<OnboardingChoiceStepPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    bool landed = true;
    try {
        (void)co_await api->commitSubstep(std::move(outputs), std::move(moduleId),
                                          std::move(substepId));
    } catch (...) {
        landed = false;
    }
    if (!self) {
        co_return std::nullopt;
    }
    if (landed) {
        goToWalker();
    }
    co_return landed;
}

QCoro::Task<void> OnboardingChoiceStepPage::commitOrWarn(Json outputs, QString moduleId, QString substepId,
                                                       QString failure, bool* busy)
{
    QPointer<OnboardingChoiceStepPage> self(this);
    *busy = true;
    render();
    QCoro::Task<std::optional<bool>> committing =
        commit(std::move(outputs), std::move(moduleId), std::move(substepId));
    const std::optional<bool> landed = co_await std::move(committing);
    if (!self || !landed || *landed) {
        co_return;
    }
    *busy = false;
    render();
    ContextUtils::safeShowSnackBar(this, failure, ToastVariant::error);
}

void OnboardingChoiceStepPage::goToWalker()
{
    if (m_params.go) {
        const auto go = m_params.go;
        go(QStringLiteral("/onboarding/walker"));
    }
}

QWidget* OnboardingChoiceStepPage::errorView(const QString& heading, std::function<void()> retry)
{
    return OnboardingStepControls::errorView(heading, m_loadError.value_or(QString()), std::move(retry));
}

// ---- competitors --------------------------------------------------------------------------

OnboardingCompetitorsPage::OnboardingCompetitorsPage(Params params, QWidget* parent)
    : OnboardingChoiceStepPage(std::move(params), parent)
{
    setObjectName(QStringLiteral("OnboardingCompetitorsPage"));
    installFrame(true, QStringLiteral("Keep an eye on your competitors"), false);
    bootstrap();
}

OnboardingChoiceStepPage::View OnboardingCompetitorsPage::view() const
{
    if (m_loading) {
        return View::loading;
    }
    if (m_loadError && m_proposals.isEmpty()) {
        return View::loadFailed;
    }
    return m_proposals.isEmpty() ? View::empty : View::ready;
}

void OnboardingCompetitorsPage::bootstrap()
{
    m_loading = true;
    m_loadError.reset();
    render();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> OnboardingCompetitorsPage::runBootstrap()
{
    QPointer<OnboardingCompetitorsPage> self(this);
    std::optional<Json> config = co_await readConfig(QStringLiteral("competitors"));
    if (!self) {
        co_return;
    }
    if (config) {
        try {
            QList<CompetitorProposalEntry> proposals;
            if (const Json* list = JsonRead::find(*config, "competitorProposals"); list && !list->is_array()) {
                (void)JsonRead::textFormList(*config, "competitorProposals");
            }
            JsonRead::forEachObject(*config, "competitorProposals", [&](const Json& item) {
                proposals.append(CompetitorProposalEntry::fromJson(item));
            });
            m_title = JsonRead::strictText(*config, "title", QString::fromUtf8(kDefaultTitle));
            m_proposals = std::move(proposals);
            m_selectedIds.clear();
            for (const CompetitorProposalEntry& proposal : m_proposals) {
                m_selectedIds.append(proposal.id);
            }
            m_loading = false;
        } catch (...) {
            m_loadError = AsyncErrors::describe(std::current_exception());
            m_loading = false;
        }
    }
    render();
}

void OnboardingCompetitorsPage::toggleProposal(const QString& id)
{
    if (!m_selectedIds.removeOne(id)) {
        m_selectedIds.append(id);
    }
    render();
}

void OnboardingCompetitorsPage::onContinue()
{
    if (m_committing || m_loading) {
        return;
    }
    Json confirmed = Json::array();
    for (const QString& id : m_selectedIds) {
        confirmed.push_back(id.toStdString());
    }
    Json deselected = Json::array();
    for (const CompetitorProposalEntry& proposal : m_proposals) {
        if (!m_selectedIds.contains(proposal.id)) {
            deselected.push_back(proposal.id.toStdString());
        }
    }
    Json outputs{{"confirmed", std::move(confirmed)}, {"deselected", std::move(deselected)}};
    AsyncErrors::detach(runCommit(std::move(outputs), QString::fromUtf8(kCommitFailed)));
}

void OnboardingCompetitorsPage::onSkip()
{
    if (m_committing) {
        return;
    }
    AsyncErrors::detach(runCommit(Json{{"skipped", true}}, QString::fromUtf8(kSkipFailed)));
}

QCoro::Task<void> OnboardingCompetitorsPage::runCommit(Json outputs, QString failure)
{
    return commitOrWarn(std::move(outputs), QStringLiteral("competitors"), QStringLiteral("confirm"),
                        std::move(failure), &m_committing);
}

void OnboardingCompetitorsPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(new OnboardingSkeleton);
        break;
    case View::loadFailed:
        m_column->addWidget(errorView(QStringLiteral("We couldn't load your competitors yet."),
                                      [this] { bootstrap(); }));
        break;
    case View::empty: {
        std::function<void()> skip;
        if (!m_committing) {
            skip = [this] { onSkip(); };
        }
        m_column->addWidget(emptyView(
            QStringLiteral("competitors-empty"), QStringLiteral("We didn't find any competitors to suggest yet."),
            QStringLiteral("You can always add some to keep an eye on later."),
            {primary(m_committing ? QStringLiteral("Saving...") : QStringLiteral("Continue"), std::move(skip),
                     QStringLiteral("competitors-empty-continue"))}));
        break;
    }
    case View::ready: {
        auto* heading = OnboardingPlanParts::text(m_title, TextStyles::headlineSmall);
        heading->setObjectName(QStringLiteral("competitors-title"));
        m_column->addWidget(heading);
        m_column->addWidget(OnboardingPlanParts::text(
            QString::fromUtf8(ResearchCompetitorsChapter::kIntro), TextStyles::cardText, Ink::secondary));
        for (int i = 0; i < m_proposals.size(); ++i) {
            const CompetitorProposalEntry& proposal = m_proposals.at(i);
            m_column->addWidget(ResearchCompetitorsChapter::card(
                proposal, m_selectedIds.contains(proposal.id),
                [this, id = proposal.id] { toggleProposal(id); }, i % 2 == 1));
        }
        std::function<void()> skip;
        std::function<void()> next;
        if (!m_committing) {
            skip = [this] { onSkip(); };
            next = [this] { onContinue(); };
        }
        m_column->addWidget(skipAndContinue(QStringLiteral("competitors"), m_committing, std::move(skip), std::move(next)));
        break;
    }
    }
    m_column->addStretch(1);
}

// ---- achievement --------------------------------------------------------------------------

OnboardingAchievementPage::OnboardingAchievementPage(Params params, QWidget* parent)
    : OnboardingChoiceStepPage(std::move(params), parent)
{
    setObjectName(QStringLiteral("OnboardingAchievementPage"));
    installFrame(true, QStringLiteral("Pick what you want me to work on for you"), false);
    bootstrap();
}

OnboardingChoiceStepPage::View OnboardingAchievementPage::view() const
{
    if (m_loading) {
        return View::loading;
    }
    if (m_loadError && m_proposals.isEmpty()) {
        return View::loadFailed;
    }
    return m_proposals.isEmpty() ? View::empty : View::ready;
}

bool OnboardingAchievementPage::canContinue() const
{
    return !m_loading && !m_submitting && !m_picked.isEmpty();
}

QStringList OnboardingAchievementPage::pickedTypes() const
{
    QStringList types;
    for (int position : m_picked) {
        const QString& type = m_proposals.at(position).type;
        if (!type.isEmpty() && !types.contains(type)) {
            types.append(type);
        }
    }
    return types;
}

void OnboardingAchievementPage::bootstrap()
{
    m_loading = true;
    m_loadError.reset();
    render();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> OnboardingAchievementPage::runBootstrap()
{
    QPointer<OnboardingAchievementPage> self(this);
    const std::shared_ptr<const OnboardingWalkerApi> api = m_walkerApi;
    QList<AchievementProposalEntry> proposals;
    try {
        // This step reads its proposals whichever step the walker is on.
        const WalkerState state = co_await api->getState();
        if (state.currentSubstep) {
            JsonRead::forEachObject(state.currentSubstep->configObject(), "proposals",
                                    [&](const Json& item) {
                                        proposals.append(AchievementProposalEntry::fromJson(item));
                                    });
        }
    } catch (...) {
        if (self) {
            m_loadError = AsyncErrors::describe(std::current_exception());
            m_loading = false;
            render();
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    m_proposals = std::move(proposals);
    m_picked.clear();
    for (int i = 0; i < m_proposals.size(); ++i) {
        m_picked.append(i);
    }
    m_allPicked = !m_proposals.isEmpty();
    m_loading = false;
    render();
    if (m_proposals.isEmpty()) {
        skip();
    }
}

void OnboardingAchievementPage::toggleProposal(int position, bool value)
{
    if (position < 0 || position >= m_proposals.size()) {
        return;
    }
    if (value) {
        if (!m_picked.contains(position)) {
            m_picked.append(position);
        }
    } else {
        m_picked.removeAll(position);
        m_allPicked = false;
    }
    if (m_picked.size() == m_proposals.size() && !m_proposals.isEmpty()) {
        m_allPicked = true;
    }
    render();
}

void OnboardingAchievementPage::toggleAll(bool value)
{
    m_allPicked = value;
    m_picked.clear();
    if (value) {
        for (int i = 0; i < m_proposals.size(); ++i) {
            m_picked.append(i);
        }
    }
    render();
}

void OnboardingAchievementPage::skip()
{
    if (m_submitting) {
        return;
    }
    AsyncErrors::detach(runSubmit(std::nullopt));
}

void OnboardingAchievementPage::onContinue()
{
    if (!canContinue()) {
        return;
    }
    QStringList types = pickedTypes();
    if (types.isEmpty()) {
        return;
    }
    AsyncErrors::detach(runSubmit(std::move(types)));
}

QCoro::Task<void> OnboardingAchievementPage::runSubmit(std::optional<QStringList> types)
{
    QPointer<OnboardingAchievementPage> self(this);
    m_submitting = true;
    m_submitError = false;
    render();
    Json outputs{{"picks", Json::array()}};
    if (types) {
        for (const QString& type : *types) {
            outputs["picks"].push_back(type.toStdString());
        }
    } else {
        outputs["skipped"] = true;
    }
    const std::optional<bool> landed = co_await commit(
        std::move(outputs), QStringLiteral("achievement-proposal"), QStringLiteral("pick"));
    if (!self || !landed || *landed) {
        co_return;
    }
    m_submitting = false;
    m_submitError = true;
    render();
}

void OnboardingAchievementPage::render()
{
    OnboardingPlanParts::clear(m_column);
    const QString saving = QStringLiteral("Saving…");
    switch (view()) {
    case View::loading:
        m_column->addWidget(new OnboardingSkeleton);
        break;
    case View::loadFailed:
        m_column->addWidget(errorView(QStringLiteral("We couldn't load the outcomes we'd pitch to you."),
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
            QStringLiteral("Nothing to pick just yet. I'll keep learning from your accounts and the "
                           "research, and surface outcomes on your dashboard as they take shape."),
            TextStyles::cardText, Ink::tertiary));
        std::function<void()> next;
        std::function<void()> retry;
        if (!m_submitting) {
            next = [this] { skip(); };
            retry = [this] { bootstrap(); };
        }
        auto* actions = new QWidget;
        auto* row = hbox(actions, 12);
        row->addWidget(primary(m_submitting ? saving : QStringLiteral("Continue"), std::move(next),
                               QStringLiteral("achievement-empty-continue")));
        row->addWidget(textButton(QStringLiteral("Try again"), std::move(retry),
                                  QStringLiteral("achievement-try-again")));
        column->addWidget(actions, 0, Qt::AlignHCenter);
        m_column->addWidget(centred(box));
        break;
    }
    case View::ready: {
        const qsizetype count = m_proposals.size();
        m_column->addWidget(OnboardingPlanParts::text(
            QStringLiteral("Pick what you want me to work on for you"), TextStyles::headlineSmall));
        m_column->addWidget(OnboardingPlanParts::text(
            QStringLiteral("Tick what you want off your plate. If it's all of it, tap \"Do it all for "
                           "me\" up top."),
            TextStyles::cardText, Ink::secondary));
        if (count < 4) {
            m_column->addWidget(OnboardingPlanParts::text(
                count == 1 ? QStringLiteral("I found the one outcome that matches your business exactly. "
                                            "This is the one worth starting with.")
                           : QStringLiteral("I found the outcomes that match your business exactly. "
                                            "These are the ones worth starting with."),
                TextStyles::cardText, Ink::secondary));
        }
        auto* allTexts = new QWidget;
        auto* allColumn = vbox(allTexts, 2);
        allColumn->addWidget(OnboardingPlanParts::text(QStringLiteral("Do it all for me"), TextStyles::rowTitle));
        allColumn->addWidget(OnboardingPlanParts::text(
            count >= 4 ? QStringLiteral("Take everything below off my plate.")
                       : (count == 1 ? QStringLiteral("Do this for me.") : QStringLiteral("Do these for me.")),
            TextStyles::cardText, Ink::secondary));
        m_column->addWidget(tickCard(m_allPicked, QStringLiteral("Do it all for me"), allTexts,
                                     [this](bool value) { toggleAll(value); },
                                     QStringLiteral("achievement-all")));
        for (int i = 0; i < count; ++i) {
            const AchievementProposalEntry& proposal = m_proposals.at(i);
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
                auto* rationale = new ElegantCard(
                    OnboardingPlanParts::text(proposal.rationale, TextStyles::cardText, Ink::secondary));
                rationale->setElevation(ElegantElevation::flat);
                rationale->setAccent(AppTheme::color(AppTheme::accent));
                column->addWidget(rationale);
            }
            m_column->addWidget(tickCard(m_picked.contains(i), proposal.title, texts,
                                         [this, i](bool value) { toggleProposal(i, value); },
                                         QStringLiteral("achievement-row")));
        }
        if (m_submitError) {
            auto* error = errorText(QString::fromUtf8(kSubmitFailed));
            error->setObjectName(QStringLiteral("achievement-error"));
            m_column->addWidget(error);
        }
        QList<QWidget*> footer;
        if (!canContinue() && !m_submitting) {
            footer.append(OnboardingPlanParts::text(QStringLiteral("Pick at least one to continue."),
                                                    TextStyles::note, Ink::tertiary));
        }
        std::function<void()> next;
        if (canContinue()) {
            next = [this] { onContinue(); };
        }
        footer.append(primary(m_submitting ? saving : QStringLiteral("Continue"), std::move(next),
                              QStringLiteral("achievement-continue")));
        m_column->addWidget(endRow(footer));
        break;
    }
    }
    m_column->addStretch(1);
}

// ---- footprint ----------------------------------------------------------------------------

OnboardingFootprintPage::OnboardingFootprintPage(Params params, QWidget* parent)
    : OnboardingChoiceStepPage(std::move(params), parent)
{
    setObjectName(QStringLiteral("OnboardingFootprintPage"));
    installFrame(true, QStringLiteral("Where do you operate?"), false);
    bootstrap();
}

OnboardingFootprintPage::~OnboardingFootprintPage()
{
    // The row cards read the controllers until they go.
    OnboardingPlanParts::clear(m_column);
}

OnboardingFootprintPage::Mode OnboardingFootprintPage::mode() const
{
    if (m_loading) {
        return Mode::loading;
    }
    if (m_loadError) {
        return Mode::loadFailed;
    }
    return m_singleLocation ? Mode::singleLocation : Mode::rows;
}

bool OnboardingFootprintPage::canContinue() const
{
    if (m_submitting || m_loading) {
        return false;
    }
    for (const auto& row : m_rows) {
        if (row->hasName()) {
            return true;
        }
    }
    return false;
}

Json OnboardingFootprintPage::buildLocations() const
{
    Json locations = Json::array();
    for (const auto& row : m_rows) {
        if (!row->hasName()) {
            continue;
        }
        Json item{{"name", row->controller()->text().trimmed().toStdString()}};
        if (row->isHq()) {
            item["isHq"] = true;
        }
        locations.push_back(std::move(item));
    }
    return locations;
}

void OnboardingFootprintPage::bootstrap()
{
    m_loading = true;
    m_loadError.reset();
    render();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> OnboardingFootprintPage::runBootstrap()
{
    QPointer<OnboardingFootprintPage> self(this);
    std::optional<Json> config = co_await readConfig(QStringLiteral("footprint"));
    if (!self) {
        co_return;
    }
    if (config) {
        try {
            const QString title =
                JsonRead::strictText(*config, "title", QString::fromUtf8(kDefaultTitle));
            const Json* footprint = JsonRead::lenientObject(*config, "footprintConfig");
            // The footprint settings have the shape of the research chapter's candidates.
            Json wrapped{{"operatesCandidates", footprint ? *footprint : Json::object()}};
            const OperatesChapterConfig read = OperatesChapterConfig::fromConfig(wrapped);
            OnboardingPlanParts::clear(m_column);
            m_rows.clear();
            for (const OperatesChapterConfig::Location& location : read.locations) {
                m_rows.push_back(std::make_unique<OperatesLocationRow>(location.name, location.isHq));
            }
            m_title = title;
            m_maxLocations = read.maxLocations;
            m_description = read.description;
            m_singleLocation = read.singleLocationMode;
            m_loading = false;
        } catch (...) {
            m_loadError = AsyncErrors::describe(std::current_exception());
            m_loading = false;
        }
    }
    render();
}

void OnboardingFootprintPage::addRow()
{
    if (qint64(m_rows.size()) >= m_maxLocations) {
        return;
    }
    m_rows.push_back(std::make_unique<OperatesLocationRow>());
    render();
}

void OnboardingFootprintPage::removeRow(int index)
{
    if (m_rows.size() <= 1 || index < 0 || index >= int(m_rows.size())) {
        return;
    }
    OnboardingPlanParts::clear(m_column);
    m_rows.erase(m_rows.begin() + index);
    render();
}

void OnboardingFootprintPage::toggleHq(int index)
{
    if (index < 0 || index >= int(m_rows.size())) {
        return;
    }
    const bool was = m_rows.at(index)->isHq();
    for (auto& row : m_rows) {
        row->setHq(false);
    }
    if (!was) {
        m_rows.at(index)->setHq(true);
    }
    render();
}

void OnboardingFootprintPage::showRows()
{
    m_singleLocation = false;
    render();
}

void OnboardingFootprintPage::onContinue()
{
    if (m_submitting) {
        return;
    }
    AsyncErrors::detach(runSubmit(Json{{"locations", buildLocations()}}));
}

void OnboardingFootprintPage::onSkip()
{
    if (m_submitting) {
        return;
    }
    AsyncErrors::detach(runSubmit(Json{{"skipped", true}}));
}

QCoro::Task<void> OnboardingFootprintPage::runSubmit(Json outputs)
{
    QPointer<OnboardingFootprintPage> self(this);
    m_submitting = true;
    m_saveError = false;
    render();
    const std::optional<bool> landed =
        co_await commit(std::move(outputs), QStringLiteral("footprint"), QStringLiteral("locations"));
    if (!self || !landed || *landed) {
        co_return;
    }
    m_submitting = false;
    m_saveError = true;
    render();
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
    OnboardingPlanParts::clear(m_column);
    const QString saving = QStringLiteral("Saving...");
    switch (mode()) {
    case Mode::loading:
        m_column->addWidget(new OnboardingSkeleton);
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
        auto* tile = new ElegantCard(new LineIconView(AppIcons::pin, 20, [](const QWidget*) {
            return AppTheme::color(AppTheme::accent);
        }));
        tile->setElevation(ElegantElevation::flat);
        tile->setAccent(AppTheme::color(AppTheme::accent));
        top->addWidget(tile, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(OnboardingPlanParts::text(QStringLiteral("You run from one place, right?"),
                                                   TextStyles::rowHeading));
        texts->addWidget(OnboardingPlanParts::text(
            m_description.isEmpty()
                ? QStringLiteral("Confirm and I'll treat this as your one location. If that is not "
                                 "right, you can add the rest yourself.")
                : m_description,
            TextStyles::cardText, Ink::secondary));
        top->addLayout(texts, 1);
        column->addLayout(top);
        if (m_saveError) {
            column->addWidget(errorText(QString::fromUtf8(kSingleSaveFailed)));
        }
        std::function<void()> more;
        std::function<void()> yes;
        if (!m_submitting) {
            more = [this] { showRows(); };
            yes = [this] { onSkip(); };
        }
        column->addWidget(endRow({textButton(QStringLiteral("Actually, I have more locations"), std::move(more),
                                             QStringLiteral("footprint-more-locations")),
                                  primary(m_submitting ? saving : QStringLiteral("Yes, just one place"),
                                          std::move(yes), QStringLiteral("footprint-one-place"))}));
        m_column->addWidget(new ElegantCard(inner));
        break;
    }
    case Mode::rows: {
        auto* heading = OnboardingPlanParts::text(m_title, TextStyles::headlineSmall);
        heading->setObjectName(QStringLiteral("footprint-title"));
        m_column->addWidget(heading);
        m_column->addWidget(OnboardingPlanParts::text(
            m_description.isEmpty() ? QStringLiteral("Add each location, site, or outlet. You can mark "
                                                     "one as your head office.")
                                    : m_description,
            TextStyles::cardText, Ink::secondary));
        ResearchOperatesChapter::Params rowParams;
        rowParams.onRemoveRow = [this](int index) {
            QTimer::singleShot(0, this, [this, index] { removeRow(index); });
        };
        rowParams.onToggleHq = [this](int index) {
            QTimer::singleShot(0, this, [this, index] { toggleHq(index); });
        };
        const int count = int(m_rows.size());
        for (int i = 0; i < count; ++i) {
            OperatesLocationRow* row = m_rows.at(i).get();
            m_column->addWidget(ResearchOperatesChapter::locationRow(row, i, count >= 2, rowParams));
            connect(row->controller(), &TextController::textChanged, m_column->itemAt(m_column->count() - 1)->widget(),
                    [this] { refreshContinue(); });
        }
        if (qint64(count) < m_maxLocations) {
            auto* add = new PrimaryButton(ButtonStyles::quiet, QStringLiteral("Add location"),
                                          [this] { addRow(); });
            add->setObjectName(QStringLiteral("footprint-add-location"));
            add->setAccessibleName(QStringLiteral("Add location"));
            add->setAppIcon(AppIcons::plus);
            add->setWidth(PrimaryButton::kFill);
            m_column->addWidget(add);
        }
        if (m_saveError) {
            m_column->addWidget(errorText(QString::fromUtf8(kListSaveFailed)));
        }
        auto* next = primary(m_submitting ? saving : QStringLiteral("Continue"), {},
                             QStringLiteral("footprint-continue"));
        m_continue = next;
        m_column->addWidget(next, 0, Qt::AlignRight);
        refreshContinue();
        std::function<void()> single;
        if (!m_submitting) {
            single = [this] { onSkip(); };
        }
        m_column->addWidget(textButton(QStringLiteral("I run from a single location"), std::move(single),
                                       QStringLiteral("footprint-single")),
                            0, Qt::AlignHCenter);
        break;
    }
    }
    m_column->addStretch(1);
}
