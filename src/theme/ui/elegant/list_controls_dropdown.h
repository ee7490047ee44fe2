#pragma once

#include "theme/app_icons.h"
#include "theme/ui/elegant_popup_menu.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// One pill of the list controls bar and the menu it opens. Values travel as QVariant (the
// caller's own type wrapped with QVariant::fromValue); a null QVariant stands for "nothing".
struct ListControlsDropdown {
    // The pill's text, usually the current choice ("Everything", "Wants attention").
    QString label;
    // The menu rows with their own selected and enabled flags.
    QList<ElegantPopupItem> items;
    // Told each chosen value.
    std::function<void(const QVariant&)> onSelected;
    // Drawn before the label.
    std::optional<AppIcon> icon;
    // The menu toggles rows, reports every toggle and stays open.
    bool multiSelect = false;

    // Passes a chosen value on to onSelected.
    void select(const QVariant& value) const
    {
        // A copy: the callback may rebuild the bar that holds this pill.
        const std::function<void(const QVariant&)> callback = onSelected;
        if (callback) {
            callback(value);
        }
    }
};
