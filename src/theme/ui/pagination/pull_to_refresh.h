#pragma once

#include "theme/keld_palette.h"

#include <QObject>
#include <QPointer>

#include <qcorotask.h>

#include <functional>

class QTimer;
class QWheelEvent;
class QWidget;
class RefreshIndicator;

// Pull to refresh for a list or for a page body that does not scroll (an empty or error card):
// wheel or trackpad steps upward while the host is at its top add up, and past kPullDistance (at
// the zoom around the host) the action runs once; the rest of that gesture (steps less than
// 400 ms apart) counts for nothing, and a pause of 400 ms starts the count again. A
// spinner (0xFF3D4A94 on bgCard, stroke 2.5) shows at the host's top centre until the action's
// task ends; no second refresh starts while one runs.
class PullToRefresh final : public QObject {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<void>()>;

    // An action that runs `reload` while `owner` lives and does nothing once it has gone (a pull
    // that outlives its page or controller).
    template <typename Owner>
    [[nodiscard]] static Action whileAlive(QPointer<Owner> owner, Action reload)
    {
        return [owner = std::move(owner), reload = std::move(reload)]() -> QCoro::Task<void> {
            if (owner) {
                return reload();
            }
            return []() -> QCoro::Task<void> { co_return; }();
        };
    }

    static constexpr double kPullDistance = 80;
    static constexpr QRgb kSpinnerColor = KeldPalette::indigo700;

    // The spinner is a child of `host`.
    explicit PullToRefresh(QWidget* host);
    ~PullToRefresh() override;

    void setAction(Action action);
    [[nodiscard]] bool hasAction() const { return bool(m_action); }
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }

    // A wheel step while the host is at its top: true when it was taken as (part of) a pull.
    bool pull(const QWheelEvent* event);
    // A step that scrolled: the pull starts again from nothing.
    void reset() { m_pull = 0; }
    // Runs the action as a pull would; nothing while a refresh runs or without an action.
    void trigger();
    // Lays the spinner out again (the host was resized, or its zoom changed).
    void place();

private:
    QCoro::Task<void> run();

    QWidget* m_host;
    Action m_action;
    QTimer* m_reset = nullptr;
    RefreshIndicator* m_indicator = nullptr;
    double m_pull = 0;
    // A pull of this gesture has run: its further steps count for nothing until a pause.
    bool m_spent = false;
    bool m_refreshing = false;
};
