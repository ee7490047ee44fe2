#include "state/dashboard_config_view_model.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

const QString kDashConfigVmLoadFallback = QStringLiteral("Couldn't load dashboard config");
const QString kDashConfigVmSaveFallback = QStringLiteral("Couldn't save dashboard changes");
const QString kDashConfigVmResetFallback = QStringLiteral("Couldn't reset dashboard");

// A failure that is not the service's refusal (an unreadable reply): logged by its kind, never
// by the body, and shown as the operation's own text.

} // namespace

DashboardConfigViewModel::DashboardConfigViewModel(QObject* parent)
    : DashboardConfigViewModel(DashboardConfigService(), parent)
{
}

DashboardConfigViewModel::DashboardConfigViewModel(DashboardConfigService service, QObject* parent)
    : QObject(parent)
    , m_service(service)
{
}

DashboardConfigViewModel::~DashboardConfigViewModel() = default;

QList<WidgetCustomization> DashboardConfigViewModel::visibleCustomizations() const
{
    QList<WidgetCustomization> visible;
    for (const auto& entry : m_customizations) {
        if (!entry.hidden()) {
            visible.append(entry);
        }
    }
    std::stable_sort(visible.begin(), visible.end(),
                     [](const WidgetCustomization& a, const WidgetCustomization& b) {
                         return a.order() < b.order();
                     });
    return visible;
}

qsizetype DashboardConfigViewModel::indexOf(const QString& shapeId) const
{
    for (qsizetype i = 0; i < m_customizations.size(); ++i) {
        if (m_customizations.at(i).shapeId() == shapeId) {
            return i;
        }
    }
    return -1;
}

bool DashboardConfigViewModel::isSticky(const QString& shapeId) const
{
    const qsizetype index = indexOf(shapeId);
    return index >= 0 && m_customizations.at(index).sticky();
}

std::optional<WidgetCustomization>
DashboardConfigViewModel::findByShapeId(const QString& shapeId) const
{
    const qsizetype index = indexOf(shapeId);
    if (index < 0) {
        return std::nullopt;
    }
    return m_customizations.at(index);
}

QCoro::Task<void> DashboardConfigViewModel::load(bool force)
{
    if (!force) {
        if (m_loaded) {
            co_return;
        }
        if (m_pendingLoad) {
            const SharedResult<void> running = *m_pendingLoad;
            co_await running.wait();
            co_return;
        }
    }
    SharedResult<void> pending;
    m_pendingLoad = pending;
    co_await performLoad();
    pending.complete();
}

QCoro::Task<void> DashboardConfigViewModel::performLoad()
{
    QPointer<DashboardConfigViewModel> self(this);
    const quint64 generation = ++m_loadGeneration;
    Q_EMIT changed();
    DashboardConfigService service = m_service;
    std::optional<DashboardConfig> config;
    std::optional<QString> failure;
    try {
        config = co_await service.getConfig();
    } catch (const DashboardConfigException& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        consolePrint(lcDash(), QStringLiteral("[DashboardConfigViewModel] ") +
                                   QStringLiteral("load") + QStringLiteral(" failed: ") +
                                   QString::fromUtf8(error.what()));
        failure = kDashConfigVmLoadFallback;
    }
    if (!self) {
        co_return;
    }
    if (generation == m_loadGeneration) {
        if (config) {
            m_customizations = config->customizations();
            m_confirmed = m_customizations;
            m_canEdit = config->canEdit();
            m_loaded = true;
            m_errorMessage.reset();
        } else {
            m_errorMessage = failure;
        }
        m_pendingLoad.reset();
    }
    Q_EMIT changed();
}

void DashboardConfigViewModel::reset()
{
    ++m_loadGeneration;
    // A save still in flight belongs to the arrangement being forgotten.
    ++m_commitGeneration;
    m_latestOutcome = CommitOutcome::none;
    m_loaded = false;
    m_pendingLoad.reset();
    m_canEdit = false;
    m_customizations.clear();
    m_confirmed.clear();
    Q_EMIT changed();
}

QCoro::Task<bool> DashboardConfigViewModel::ensureLoaded()
{
    if (m_loaded) {
        co_return true;
    }
    QPointer<DashboardConfigViewModel> self(this);
    co_await load();
    co_return self && self->m_loaded;
}

QCoro::Task<bool> DashboardConfigViewModel::commit(QList<WidgetCustomization> next)
{
    QPointer<DashboardConfigViewModel> self(this);
    const quint64 generation = ++m_commitGeneration;
    m_latestOutcome = CommitOutcome::pending;
    m_customizations = next;
    m_errorMessage.reset();
    Q_EMIT changed();

    DashboardConfigService service = m_service;
    std::optional<QList<WidgetCustomization>> saved;
    std::optional<QString> failure;
    try {
        saved = co_await service.patchConfig(std::move(next));
    } catch (const DashboardConfigException& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        consolePrint(lcDash(), QStringLiteral("[DashboardConfigViewModel] ") +
                                   QStringLiteral("save") + QStringLiteral(" failed: ") +
                                   QString::fromUtf8(error.what()));
        failure = kDashConfigVmSaveFallback;
    }
    if (!self) {
        co_return saved.has_value();
    }
    const bool latest = generation == m_commitGeneration;
    if (saved) {
        if (latest) {
            m_latestOutcome = CommitOutcome::saved;
            m_confirmed = *saved;
            m_customizations = *saved;
            m_errorMessage.reset();
            Q_EMIT changed();
        } else if (m_latestOutcome == CommitOutcome::pending ||
                   m_latestOutcome == CommitOutcome::refused) {
            // An earlier save the service took: a refusal of the latest one returns to it.
            m_confirmed = *saved;
            if (m_latestOutcome == CommitOutcome::refused) {
                m_customizations = *saved;
                Q_EMIT changed();
            }
        }
        co_return true;
    }
    if (latest) {
        m_latestOutcome = CommitOutcome::refused;
        m_customizations = m_confirmed;
        m_errorMessage = failure;
        Q_EMIT changed();
    }
    co_return false;
}

QCoro::Task<bool> DashboardConfigViewModel::commitEntry(QString shapeId, EntryEdit edit)
{
    QPointer<DashboardConfigViewModel> self(this);
    const bool loaded = co_await ensureLoaded();
    if (!self || !loaded) {
        co_return false;
    }
    const qsizetype index = indexOf(shapeId);
    if (index < 0) {
        co_return false;
    }
    std::optional<WidgetCustomization> edited = edit(m_customizations.at(index));
    if (!edited) {
        co_return true;
    }
    QList<WidgetCustomization> next = m_customizations;
    next[index] = std::move(*edited);
    co_return co_await commit(std::move(next));
}

QCoro::Task<bool> DashboardConfigViewModel::hide(QString shapeId)
{
    EntryEdit edit = [](const WidgetCustomization& entry) {
        return std::optional<WidgetCustomization>(entry.copyWith(true));
    };
    co_return co_await commitEntry(std::move(shapeId), std::move(edit));
}

QCoro::Task<bool> DashboardConfigViewModel::setSticky(QString shapeId, bool sticky)
{
    EntryEdit edit = [sticky](const WidgetCustomization& entry) {
        if (entry.sticky() == sticky) {
            return std::optional<WidgetCustomization>();
        }
        return std::optional<WidgetCustomization>(
            entry.copyWith(std::nullopt, std::nullopt, std::nullopt, sticky));
    };
    co_return co_await commitEntry(std::move(shapeId), std::move(edit));
}

QCoro::Task<bool> DashboardConfigViewModel::setSize(QString shapeId, WidgetSizeOption size)
{
    EntryEdit edit = [size](const WidgetCustomization& entry) {
        return std::optional<WidgetCustomization>(entry.copyWith(std::nullopt, std::nullopt, size));
    };
    co_return co_await commitEntry(std::move(shapeId), std::move(edit));
}

QCoro::Task<bool> DashboardConfigViewModel::add(QString shapeId)
{
    QPointer<DashboardConfigViewModel> self(this);
    const bool loaded = co_await ensureLoaded();
    if (!self || !loaded) {
        co_return false;
    }
    QList<WidgetCustomization> next = m_customizations;
    qint64 highest = -1;
    for (const auto& entry : std::as_const(next)) {
        highest = std::max(highest, entry.order());
    }
    const qsizetype index = indexOf(shapeId);
    if (index < 0) {
        next.append(WidgetCustomization({.shapeId = shapeId,
                                         .size = WidgetSizeOption::medium,
                                         .order = highest + 1,
                                         .hidden = false,
                                         .sticky = false}));
    } else {
        next[index] = next.at(index).copyWith(false, highest + 1);
    }
    co_return co_await commit(std::move(next));
}

QCoro::Task<bool> DashboardConfigViewModel::reorderVisible(QStringList shapeIds)
{
    QPointer<DashboardConfigViewModel> self(this);
    const bool loaded = co_await ensureLoaded();
    if (!self || !loaded) {
        co_return false;
    }
    // Shape id to customization in list order: a later entry of the same shape takes the first
    // one's place.
    QStringList keys;
    QHash<QString, WidgetCustomization> byShape;
    for (const auto& entry : std::as_const(m_customizations)) {
        if (!byShape.contains(entry.shapeId())) {
            keys.append(entry.shapeId());
        }
        byShape.insert(entry.shapeId(), entry);
    }
    QList<WidgetCustomization> next;
    qint64 number = 0;
    for (const QString& id : std::as_const(shapeIds)) {
        const auto found = byShape.constFind(id);
        if (found == byShape.cend()) {
            continue;
        }
        next.append(found->copyWith(std::nullopt, number++));
        byShape.erase(found);
    }
    for (const QString& key : std::as_const(keys)) {
        const auto found = byShape.constFind(key);
        if (found != byShape.cend()) {
            next.append(found->copyWith(std::nullopt, number++));
        }
    }
    co_return co_await commit(std::move(next));
}

QCoro::Task<bool> DashboardConfigViewModel::resetToSeed()
{
    QPointer<DashboardConfigViewModel> self(this);
    DashboardConfigService service = m_service;
    std::optional<QString> failure;
    try {
        co_await service.resetConfig();
    } catch (const DashboardConfigException& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        consolePrint(lcDash(), QStringLiteral("[DashboardConfigViewModel] ") +
                                   QStringLiteral("reset") + QStringLiteral(" failed: ") +
                                   QString::fromUtf8(error.what()));
        failure = kDashConfigVmResetFallback;
    }
    if (!self) {
        co_return !failure;
    }
    if (failure) {
        m_errorMessage = failure;
        Q_EMIT changed();
        co_return false;
    }
    m_loaded = false;
    m_errorMessage.reset();
    Q_EMIT changed();
    co_await load(true);
    co_return true;
}
