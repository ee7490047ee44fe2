#pragma once

#include "theme/ui/shell/top_bar_asset_button.h"

#include <functional>

// The top-bar "Contact us" action: a 22-pixel help icon in the secondary text colour. A press
// runs `onPressed` when one is given; otherwise it opens "/contact" while nobody is signed in
// and "/settings/contact" while someone is.
class HelpAction final : public TopBarAssetButton {
    Q_OBJECT
public:
    static constexpr double kIconSize = 22;

    explicit HelpAction(std::function<void()> onPressed = {}, QWidget* parent = nullptr);
};
