#include "state/supporters/associates_controllers.h"

#include "state/supporters/supporter_failure.h"
#include "state/supporters/supporter_rules.h"
#include "utils/async_errors.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

BotTabController::BotTabController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

BotTabController::~BotTabController()
{
    blockSignals(true);
    m_request.cancel();
    blockSignals(false);
}

BotTabController::Phase BotTabController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    if (m_error) {
        return Phase::error;
    }
    return m_card ? Phase::card : Phase::noCard;
}

QCoro::Task<void> BotTabController::checkExistingCard()
{
    auto reading = m_request.run([this] { return m_in.repository.getMorvestaCard(); });
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await std::move(reading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = QStringLiteral("Failed to load card");
    } else {
        m_card = std::move(outcome.value());
    }
    Q_EMIT changed();
}

QCoro::Task<void> BotTabController::generate()
{
    if (m_request.isPending() || !m_in.canGenerate) {
        co_return;
    }
    auto generating = m_request.run([this] { return m_in.repository.generateMorvestaCard(); });
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await std::move(generating);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed() || !outcome.value()) {
        m_error = QStringLiteral("Failed to generate card");
    } else {
        m_card = std::move(outcome.value());
    }
    Q_EMIT changed();
}

void BotTabController::putLinkOnClipboard(const QString& toastTitle)
{
    if (!m_card) {
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(m_card->supportLink());
    }
    Q_EMIT toast(ToastVariant::success, toastTitle, QString());
}

void BotTabController::copyLink()
{
    putLinkOnClipboard(QStringLiteral("Link copied"));
}

void BotTabController::shareCard()
{
    putLinkOnClipboard(QStringLiteral("Support link copied"));
}

SupportersTabController::SupportersTabController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

SupportersTabController::~SupportersTabController()
{
    blockSignals(true);
    m_load.cancel();
    m_removals.cancelAll();
    blockSignals(false);
}

SupportersTabController::Phase SupportersTabController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    if (m_error) {
        return Phase::error;
    }
    return shown().isEmpty() ? Phase::empty : Phase::content;
}

QList<EnrichedSupporter> SupportersTabController::shown() const
{
    QList<EnrichedSupporter> kept;
    const std::optional<SupporterStatus> status = SupporterRules::statusForFilterKey(m_filter);
    for (const EnrichedSupporter& entry : m_supporters) {
        if (!status || entry.relationship().status() == *status) {
            kept.append(entry);
        }
    }
    return SupporterRules::matchingSupporters(kept, m_search);
}

bool SupportersTabController::isFiltered() const
{
    return !m_search.isEmpty() || m_filter != QLatin1String("all");
}

QCoro::Task<void> SupportersTabController::load()
{
    auto loading = m_load.run([this] { return m_in.service.getSupporters(); });
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = QStringLiteral("Failed to load supporters: ") +
                  SupporterFailure::textOf(outcome.error());
    } else {
        m_supporters = outcome.value().items();
    }
    Q_EMIT changed();
}

void SupportersTabController::setFilterKey(const QString& key)
{
    if (key != m_filter) {
        m_filter = key;
        Q_EMIT changed();
    }
}

void SupportersTabController::setSearch(const QString& text)
{
    if (text != m_search) {
        m_search = text;
        Q_EMIT changed();
    }
}

QCoro::Task<void> SupportersTabController::remove(QString id, QString name)
{
    if (!m_in.canManage) {
        co_return;
    }
    auto removing = m_removals.run([this, id] { return m_in.service.terminateSupporter(id); });
    auto outcome = co_await std::move(removing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded() && outcome.value()) {
        Q_EMIT toast(ToastVariant::success, name + QStringLiteral(" removed"), QString());
        AsyncErrors::detach(load());
        co_return;
    }
    Q_EMIT toast(ToastVariant::error, QStringLiteral("Failed to remove ") + name, QString());
}
