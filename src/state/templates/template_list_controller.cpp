#include "state/templates/template_list_controller.h"

#include "utils/clock.h"
#include "utils/log_categories.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// When the last WhatsApp sync of this run started; shared by every opening of the list.
std::optional<qint64>& templateListLastSync()
{
    static std::optional<qint64> last;
    return last;
}

} // namespace

TemplateListController::TemplateListController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_channel(inputs.channel)
    , m_service(std::move(inputs.service))
{
}

TemplateListController::~TemplateListController() = default;

std::optional<qint64> TemplateListController::lastAutoSyncMillis()
{
    return templateListLastSync();
}

void TemplateListController::forgetLastAutoSync()
{
    templateListLastSync().reset();
}

QCoro::Task<void> TemplateListController::load()
{
    auto fetching = fetch(true);
    co_await std::move(fetching);
}

QCoro::Task<void> TemplateListController::fetch(bool applyPhase)
{
    const TemplateChannelTexts& t = texts();
    const QString channel = t.channel;
    const QString vendor = t.vendor;
    auto loading =
        m_load.run([this, channel, vendor] { return m_service.listTemplates(channel, vendor); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        // A silent reload that fails before anything was shown ends the loading phase too.
        if (applyPhase || !m_firstLoadDone) {
            m_error = t.loadError;
        }
    } else {
        if (applyPhase) {
            m_error.clear();
        }
        setTemplates(std::move(outcome.value()));
    }
    m_firstLoadDone = true;
    Q_EMIT changed();
}

void TemplateListController::setTemplates(QList<MessageTemplate> templates)
{
    if (!m_removed.isEmpty()) {
        templates.removeIf([this](const MessageTemplate& t) { return m_removed.contains(t.id()); });
    }
    m_templates = std::move(templates);
    m_keys.clear();
    m_keys.reserve(m_templates.size());
    for (const MessageTemplate& t : m_templates) {
        m_keys.append(TemplateRules::listKey(m_channel, t));
    }
    m_displayed.reset();
}

QCoro::Task<void> TemplateListController::autoSync()
{
    if (m_channel != TemplateChannel::whatsApp) {
        co_return;
    }
    const qint64 now = Clock::nowMillis();
    std::optional<qint64>& last = templateListLastSync();
    if (last && now - *last < kAutoSyncMillis) {
        co_return;
    }
    // Set before the call: a failed sync counts too.
    last = now;
    auto syncing = m_work.run([this] { return m_service.syncTemplates(); });
    auto outcome = co_await std::move(syncing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        qCInfo(lcContent) << "[TemplateListController] the automatic sync failed; the list stays";
        co_return;
    }
    auto reloading = fetch(false);
    co_await std::move(reloading);
}

QCoro::Task<void> TemplateListController::sync()
{
    if (m_channel != TemplateChannel::whatsApp || m_sync.isPending()) {
        co_return;
    }
    auto syncing = m_sync.run([this] { return m_service.syncTemplates(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(syncing);
    if (outcome.dropped()) {
        co_return;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        Q_EMIT feedback(Feedback::error,
                        u"Couldn't reach WhatsApp right now. Please try again in a moment."_s);
        co_return;
    }
    const std::optional<TemplateSyncResult>& result = outcome.value();
    Q_EMIT feedback(Feedback::success, result ? result->summaryMessage() : u"Up to date"_s);
    templateListLastSync() = Clock::nowMillis();
    auto reloading = fetch(true);
    co_await std::move(reloading);
}

QCoro::Task<void> TemplateListController::remove(MessageTemplate messageTemplate)
{
    const QString id = messageTemplate.id();
    auto removing = m_work.run([this, id] { return m_service.deleteTemplate(id); });
    auto outcome = co_await std::move(removing);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed() || !outcome.value()) {
        Q_EMIT feedback(Feedback::error,
                        u"I had trouble removing that template. Please try again."_s);
        co_return;
    }
    m_removed.insert(id);
    setTemplates(m_templates);
    Q_EMIT feedback(Feedback::success, u"Template removed."_s);
    Q_EMIT changed();
}

TemplateListController::Phase TemplateListController::phase() const
{
    if (!m_firstLoadDone) {
        return Phase::loading;
    }
    return m_error.isEmpty() ? Phase::content : Phase::error;
}

void TemplateListController::setSearchText(const QString& text)
{
    if (text == m_search) {
        return;
    }
    m_search = text;
    m_displayed.reset();
    Q_EMIT rowsChanged();
}

void TemplateListController::setSort(TemplateRules::TemplateSort sort)
{
    if (sort == m_sort) {
        return;
    }
    m_sort = sort;
    m_displayed.reset();
    Q_EMIT changed();
}

void TemplateListController::setStatusFilter(std::optional<QString> status)
{
    if (status == m_statusFilter) {
        return;
    }
    m_statusFilter = std::move(status);
    m_displayed.reset();
    Q_EMIT changed();
}

const QList<qsizetype>& TemplateListController::shownIndices() const
{
    if (!m_displayed) {
        m_displayed = TemplateRules::displayedIndices(m_keys, m_search, m_sort, m_statusFilter);
    }
    return *m_displayed;
}

QList<MessageTemplate> TemplateListController::displayed() const
{
    QList<MessageTemplate> shown;
    for (const qsizetype index : shownIndices()) {
        shown.append(m_templates.at(index));
    }
    return shown;
}
