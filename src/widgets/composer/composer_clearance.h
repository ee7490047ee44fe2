#pragma once

#include "state/floating_composer_policy.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The space a page keeps free at its foot for the floating composer. In the expanded layout,
// without a router, or when the current route's composer policy is not always: 0. Otherwise
// 160 until the composer has been measured, then max(h - 48, 0) + 40 (the composer's 48-pixel
// fade may overlap the page). The builder runs again on every change of the published height
// and of the window's layout.
class ComposerClearance final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<void(QWidget* context, double clearance)>;

    static constexpr double kUnmeasured = 160;
    static constexpr double kFadeOverlap = 48;
    static constexpr double kGap = 40;

    // `routePath` gives the current route path; empty means there is no router.
    ComposerClearance(Builder builder, std::function<std::optional<QString>()> routePath,
                      QWidget* parent = nullptr);

    [[nodiscard]] double clearance() const { return m_clearance; }

    [[nodiscard]] static double clearanceFor(bool expanded, bool hasRouter,
                                             FloatingComposerPolicy policy, double composerHeight);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recompute();

    Builder m_builder;
    std::function<std::optional<QString>()> m_routePath;
    QPointer<QWidget> m_window;
    double m_clearance = -1;
};
