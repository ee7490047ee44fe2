#pragma once

#include "state/dashboard_view_mode.h"
#include "theme/app_icons.h"
#include "theme/ui/top_bar_icon_button.h"

#include <QString>
#include <QVariantAnimation>

#include <functional>

class QWidget;
class StyledTextLabel;

// The fixed pieces of the desktop dashboard: its states before and without cards and the
// controls of its top bar. Plain widgets, fed nothing but texts.
namespace DashboardPageParts {

// A small spinner over "Compiling insights" and "Reading your streams, drafting your day".
[[nodiscard]] QWidget* compilingView();
// An icon over a centred message; `text` is the label to put the message in.
[[nodiscard]] QWidget* errorView(StyledTextLabel*& text);
// A round badge with a glyph, "Quiet for now" and the invitation.
[[nodiscard]] QWidget* emptyView();

// The glyph and tooltip of the view-mode action for the mode shown now (they name the next one).
[[nodiscard]] AppIcon iconFor(DashboardViewMode mode);
[[nodiscard]] QString switchTip(DashboardViewMode current);

// The refresh action: while busy its glyph turns once every 900 ms and it cannot be pressed.
// With less motion asked for, the glyph stands still.
class RefreshButton final : public TopBarIconButton {
public:
    static constexpr int kTurnMs = 900;

    RefreshButton(bool busy, std::function<void()> onPressed);
    void setBusy(bool busy);
    [[nodiscard]] bool isSpinning() const { return m_spin.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation m_spin;
};

} // namespace DashboardPageParts
