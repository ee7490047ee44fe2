#include "pages/onboarding/onboarding_tracking_plan_page.h"

#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/onboarding/tracking_catalog_card.h"
#include "widgets/onboarding/tracking_section_card.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

using OnboardingPlanParts::Ink;

QVBoxLayout* trackingPageSlot(QVBoxLayout* column)
{
    auto* box = new QWidget;
    auto* slot = new QVBoxLayout(box);
    slot->setContentsMargins(0, 0, 0, 0);
    slot->setSpacing(16);
    column->addWidget(box);
    return slot;
}

} // namespace

OnboardingTrackingPlanPage::OnboardingTrackingPlanPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingTrackingPlanPage"));
    installFrame(true, QStringLiteral("What I am tracking for you"));
    connect(m_controller, &OnboardingStepController::changed, this,
            &OnboardingTrackingPlanPage::render);
    connect(m_controller, &TrackingPlanController::failed, this,
            [this](const QString& message) { showError(this, message); });
    load();
}

OnboardingTrackingPlanPage::~OnboardingTrackingPlanPage() = default;

OnboardingTrackingPlanPage::View OnboardingTrackingPlanPage::view() const
{
    if (m_controller->loadError()) {
        return View::loadFailed;
    }
    if (m_controller->isLoading() || !m_controller->sections()) {
        return View::loading;
    }
    return View::ready;
}

QString OnboardingTrackingPlanPage::continueLabel() const
{
    const std::optional<QList<TrackingSectionDraft>>& sections = m_controller->sections();
    const int count = sections ? trackingTickedTotal(*sections) : 0;
    return QStringLiteral("Track these for me (") + QString::number(count) + u')';
}

PrimaryButton* OnboardingTrackingPlanPage::continueButton() const
{
    return m_continue;
}

TrackingSectionCard* OnboardingTrackingPlanPage::sectionCard(const QString& key) const
{
    for (const QPointer<TrackingSectionCard>& card : m_cards) {
        if (card && card->draft().key == key) {
            return card;
        }
    }
    return nullptr;
}

void OnboardingTrackingPlanPage::load()
{
    m_controller->load();
}

void OnboardingTrackingPlanPage::continueCommit()
{
    m_controller->continueCommit();
}

void OnboardingTrackingPlanPage::toggleRow(int section, int row)
{
    if (m_controller->toggleRow(section, row)) {
        render();
    }
}

void OnboardingTrackingPlanPage::setCadence(int section, int row, qint64 minutes)
{
    if (m_controller->setCadence(section, row, minutes)) {
        render();
    }
}

void OnboardingTrackingPlanPage::addRow(int section, const QString& text)
{
    if (m_controller->addRow(section, text)) {
        render();
    }
}

void OnboardingTrackingPlanPage::addDateRow(int section, const QString& title, const QDate& day)
{
    if (m_controller->addDateRow(section, title, day)) {
        render();
    }
}

void OnboardingTrackingPlanPage::connectSectionProvider(int section, const QString& provider)
{
    m_controller->connectSectionProvider(section, provider);
}

void OnboardingTrackingPlanPage::requestCatalogEntry(const QString& key)
{
    m_controller->requestCatalogEntry(key);
}

// ---- drawing ----------------------------------------------------------------------------

bool OnboardingTrackingPlanPage::cardsMatchSections() const
{
    const QList<TrackingSectionDraft>& sections = *m_controller->sections();
    if (m_cards.size() != sections.size()) {
        return false;
    }
    for (int i = 0; i < sections.size(); ++i) {
        if (!m_cards.at(i) || m_cards.at(i)->draft().key != sections.at(i).key) {
            return false;
        }
    }
    return true;
}

void OnboardingTrackingPlanPage::render()
{
    if (view() != View::ready) {
        m_readyShown = false;
        m_cards.clear();
        m_continue = nullptr;
        OnboardingPlanParts::clear(m_column);
        if (view() == View::loading) {
            m_column->addWidget(skeletonColumn(OnboardingPlanParts::loadingColumn(2, {}, 2),
                                               SkeletonStyles::onboarding));
        } else {
            ElegantCard* card = cardedStateCard(
                {.title = QStringLiteral("I had trouble loading what I am tracking for you."),
                 .message = QStringLiteral("Check your connection and try again."),
                 .actionLabel = QStringLiteral("Try again"),
                 .action = [this] { load(); }},
                StateCardStyles::planAccentMessage);
            card->setObjectName(QStringLiteral("tracking-load-error"));
            m_column->addWidget(card);
        }
        m_column->addStretch(1);
        return;
    }
    if (!m_readyShown || !cardsMatchSections()) {
        buildReady();
    }
    refreshReady();
}

void OnboardingTrackingPlanPage::buildReady()
{
    OnboardingPlanParts::clear(m_column);
    m_cards.clear();
    m_column->addWidget(
        OnboardingPlanParts::text(QStringLiteral("What I am tracking for you"), TextStyles::hero));
    m_column->addWidget(OnboardingPlanParts::text(
        QStringLiteral(
            "Here's what I'll check, how often, and why. Untick anything you don't want, "
            "add anything I missed — you can change this anytime."),
        TextStyles::bodyMedium, Ink::secondary));
    if (!m_controller->timezoneLabel().isEmpty()) {
        auto* zone =
            OnboardingPlanParts::text(QStringLiteral("Times shown in ") +
                                          m_controller->timezoneLabel() + QStringLiteral(" time."),
                                      TextStyles::cardText, Ink::tertiary);
        zone->setObjectName(QStringLiteral("tracking-timezone"));
        m_column->addWidget(zone);
    }
    const QList<TrackingSectionDraft>& sections = *m_controller->sections();
    if (sections.isEmpty() && m_controller->catalog().isEmpty()) {
        ElegantCard* empty = cardedStateCard(
            {.title = QStringLiteral(
                 "I don't have anything to track yet. You can still continue — add things "
                 "to watch anytime from Settings.")},
            StateCardStyles::planMessage);
        empty->setObjectName(QStringLiteral("tracking-empty"));
        m_column->addWidget(empty);
    }
    for (int i = 0; i < sections.size(); ++i) {
        TrackingSectionCard::Callbacks callbacks;
        callbacks.toggleRow = [this, i](int row) { toggleRow(i, row); };
        callbacks.setCadence = [this, i](int row, qint64 minutes) { setCadence(i, row, minutes); };
        callbacks.addRow = [this, i](const QString& text) { addRow(i, text); };
        callbacks.addDate = [this, i](const QString& title, const QDate& day) {
            addDateRow(i, title, day);
        };
        callbacks.connectProvider = [this, i](const QString& provider) {
            connectSectionProvider(i, provider);
        };
        auto* card = new TrackingSectionCard(sections.at(i), m_controller->connectingProvider(),
                                             std::move(callbacks));
        m_cards.append(card);
        m_column->addWidget(card);
    }
    m_catalogSlot = trackingPageSlot(m_column);
    m_noticeSlot = trackingPageSlot(m_column);
    m_footerSlot = trackingPageSlot(m_column);
    m_column->addStretch(1);
    m_readyShown = true;
}

void OnboardingTrackingPlanPage::refreshReady()
{
    for (int i = 0; i < m_cards.size(); ++i) {
        if (m_cards.at(i)) {
            m_cards.at(i)->setDraft(m_controller->sections()->at(i),
                                    m_controller->connectingProvider());
        }
    }
    OnboardingPlanParts::clear(m_catalogSlot);
    if (!m_controller->catalog().isEmpty()) {
        m_catalogSlot->addWidget(
            new TrackingCatalogCard(m_controller->catalog(), m_controller->requestingCatalogKey(),
                                    m_controller->requestedCatalogKeys(),
                                    [this](const QString& key) { requestCatalogEntry(key); }));
    }
    OnboardingPlanParts::clear(m_noticeSlot);
    if (m_controller->isWarming()) {
        auto* advisory = new ElegantAdvisoryCard(
            QStringLiteral("Still looking"),
            QStringLiteral(
                "I am still finding the accounts and sources worth watching for you. This "
                "takes a minute. I will fill them in here as soon as they are ready."),
            ElegantTone::info);
        advisory->setObjectName(QStringLiteral("tracking-warming"));
        m_noticeSlot->addWidget(advisory);
    }
    OnboardingPlanParts::clear(m_footerSlot);
    m_continue = nullptr;
    if (m_controller->isCommitting()) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setObjectName(QStringLiteral("tracking-committing"));
        spinner->setAccessibleName(QStringLiteral("Saving"));
        m_footerSlot->addWidget(spinner, 0, Qt::AlignRight);
        return;
    }
    m_continue = new PrimaryButton(continueLabel(), {});
    m_continue->setObjectName(QStringLiteral("tracking-continue"));
    m_continue->setAccessibleName(continueLabel());
    if (!m_controller->isWarming()) {
        m_continue->setOnPressed([this] { continueCommit(); });
    }
    m_footerSlot->addWidget(m_continue, 0, Qt::AlignRight);
}
