#pragma once

#include "theme/keld_palette.h"
#include "theme/ui/shell/top_bar_asset_button.h"

// The top-bar action that shows and hides the debug console (the shell's console flag). While
// the console is shown the terminal icon is drawn in the brand's secondary colour and the
// tooltip is "Hide console"; otherwise secondary text colour and "Show console".
class TerminalToggleAction final : public TopBarAssetButton {
    Q_OBJECT
public:
    static constexpr double kIconSize = 18;
    static constexpr QRgb kActiveColor = KeldPalette::violet800;

    explicit TerminalToggleAction(QWidget* parent = nullptr);

private:
    void sync();
};
