#pragma once

#include "state/onboarding/accounts_to_read_controller.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class OnboardingTileSurface;

// "Which accounts should I read for you?": one tile per platform ("twitter", "linkedin"), two to
// a row, showing the picks of its AccountsToReadController (see there for the rules). A failed
// sign-in shows "Couldn't connect. Try again." under its tile. The whole set of picks is reported
// through onChanged after the first frame, after each refresh of the connections and after each
// change.
class AccountsToReadSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kConnectFailed = AccountsToReadController::kConnectFailed;

    struct Platform {
        QString key;
        QString label;
        QString iconAsset;
    };
    [[nodiscard]] static const QList<Platform>& platforms();

    // The section takes `controller` over; null: one over the shared connection service.
    explicit AccountsToReadSection(std::function<void(const QStringList& picked)> onChanged,
                                   std::unique_ptr<AccountsToReadController> controller = {},
                                   QWidget* parent = nullptr);
    ~AccountsToReadSection() override;

    // The picks in the order they were made.
    [[nodiscard]] const QStringList& selected() const { return m_controller->selected(); }
    [[nodiscard]] const QSet<QString>& connected() const { return m_controller->connected(); }
    [[nodiscard]] const std::optional<QString>& connecting() const
    {
        return m_controller->connecting();
    }
    [[nodiscard]] QString errorOf(const QString& key) const { return m_controller->errorOf(key); }
    [[nodiscard]] OnboardingTileSurface* tile(const QString& key) const;

    void tap(const QString& key);
    QCoro::Task<void> refreshConnections();

private:
    void report();
    void rebuild();

    std::function<void(const QStringList&)> m_onChanged;
    AccountsToReadController* m_controller;
    QGridLayout* m_grid = nullptr;
    QHash<QString, OnboardingTileSurface*> m_tiles;
    QList<QWidget*> m_cells;
};
