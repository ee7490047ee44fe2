#pragma once

#include "models/brand_kit.h"
#include "repositories/brand_kit_repository.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The list of the user's brand kits on "Brand Kit", sorted by the kit rules, and its loads. A
// failed load says "Could not load your brand kits. Pull down to try again." and keeps the kits
// read before. Every change ends in changed(); the page's own edits to the list (a kit created
// or saved) do not announce.
//
// Lifetime: owned by its page. Destroying it aborts the load still running; nothing is announced
// after. UI thread only.
class BrandKitListController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, failed, ready };

    explicit BrandKitListController(BrandKitRepository repository, QObject* parent = nullptr);
    ~BrandKitListController() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isLoading() const { return m_phase == Phase::loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<BrandKit>& kits() const { return m_kits; }

    // Not silent: the loading phase shows and the error clears first. Silent: the kits stay until
    // the reply replaces them. The newest load wins.
    QCoro::Task<void> load(bool silent = false);

    // A kit just created goes first.
    void prepend(const BrandKit& kit);
    // A kit just saved replaces the one of its id.
    void replace(const BrandKit& kit);

Q_SIGNALS:
    void changed();

private:
    BrandKitRepository m_repository;
    Phase m_phase = Phase::loading;
    std::optional<QString> m_error;
    QList<BrandKit> m_kits;
    PendingRequest m_load;
};
