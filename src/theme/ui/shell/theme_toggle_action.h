#pragma once

#include "state/theme_provider.h"
#include "theme/ui/shell/top_bar_asset_button.h"

#include <QPointer>

// The top-bar action that cycles the theme mode (system → light → dark) of `provider`; its
// icon and tooltip ("Theme: System", "Theme: Light", "Theme: Dark") name the current mode.
// Without a provider it is disabled and shows the system mode.
class ThemeToggleAction final : public TopBarAssetButton {
    Q_OBJECT
public:
    static constexpr double kIconSize = 18;

    explicit ThemeToggleAction(ThemeProvider* provider, QWidget* parent = nullptr);

private:
    void sync();

    QPointer<ThemeProvider> m_provider;
};
