#pragma once

#include "theme/text_style.h"

#include <QHash>
#include <QObject>

class QWidget;

// The scale factor that the design system's metrics and fonts read. A scope is a widget (the
// shell's main pane) given a factor; everything below it reads that factor through of() and
// sizes itself with px() and font(). Widgets outside every scope read 1.0. A widget tree moved
// to where another factor holds (built first, then added to a zoomed pane) is refreshed like a
// factor change below it.
class ZoomScope final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static ZoomScope& notifier();

    // Sets the factor of `scope` and asks every widget below it to lay out and repaint again.
    // Emits factorChanged(scope) when the factor differs.
    static void setFactor(QWidget* scope, double factor);
    static void clear(QWidget* scope);

    // The factor of the nearest scope around `context`, else 1.0.
    [[nodiscard]] static double of(const QWidget* context);
    // A logical metric scaled by the factor; a non-zero metric never scales to 0 (hairlines stay).
    [[nodiscard]] static double px(const QWidget* context, double logical);
    [[nodiscard]] static int pxi(const QWidget* context, double logical);
    // The style's font at the factor around `context`.
    [[nodiscard]] static QFont font(const QWidget* context, const TextStyle& style);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // Widgets that cache scaled pictures rebuild them when a scope above them changes.
    void factorChanged(QWidget* scope);

private:
    ZoomScope() = default;
    static void refreshBelow(QWidget* root);

    // The factor read by each moved widget that landed where a factor other than 1.0 holds.
    QHash<const QObject*, double> m_movedFactor;
    bool m_watching = false;
};
