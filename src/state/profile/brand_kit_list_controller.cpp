#include "state/profile/brand_kit_list_controller.h"

#include "services/net/repository_conventions.h"
#include "state/brand_kit_editor_state.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <exception>
#include <utility>

BrandKitListController::BrandKitListController(BrandKitRepository repository, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(repository))
{
}

BrandKitListController::~BrandKitListController()
{
    // The dropped caller resumes from here, while every member is still there, and announces
    // nothing.
    blockSignals(true);
    m_load.cancel();
    blockSignals(false);
}

QCoro::Task<void> BrandKitListController::load(bool silent)
{
    auto listing = m_load.run([this] { return m_repository.list(); });
    if (!silent) {
        m_phase = Phase::loading;
        m_error.reset();
        Q_EMIT changed();
    }
    auto listed = co_await std::move(listing);
    if (listed.dropped()) {
        co_return;
    }
    if (listed.failed()) {
        try {
            listed.rethrow();
        } catch (const std::exception& error) {
            debugPrint(lcContent(), QStringLiteral("[BrandKitPage] load failed: ") +
                                        RepositoryConventions::errorText(error) +
                                        QLatin1Char('\n'));
        }
        m_error = QStringLiteral("Could not load your brand kits. Pull down to try again.");
        m_phase = Phase::failed;
        Q_EMIT changed();
        co_return;
    }
    QList<BrandKit> kits = std::move(listed.value());
    BrandKitRules::sortKits(kits);
    m_kits = std::move(kits);
    m_phase = m_error ? Phase::failed : Phase::ready;
    Q_EMIT changed();
}

void BrandKitListController::prepend(const BrandKit& kit)
{
    m_kits.prepend(kit);
}

void BrandKitListController::replace(const BrandKit& kit)
{
    for (BrandKit& entry : m_kits) {
        if (entry.id() == kit.id()) {
            entry = kit;
        }
    }
}
