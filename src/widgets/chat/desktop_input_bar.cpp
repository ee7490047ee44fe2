#include "widgets/chat/desktop_input_bar.h"

#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/top_bar_icon_button.h"
#include "widgets/chat/attach_action.h"

DesktopInputBar::DesktopInputBar(const ComposerInputs& inputs, const QString& hint, QWidget* parent)
    : ChatInputBar(Variant::desktop, inputs, hint, parent)
{
    setObjectName(QStringLiteral("DesktopInputBar"));
}

void DesktopInputBar::onAttachPressed()
{
    if (!inputs().onPickFromLibrary) {
        ChatInputBar::onAttachPressed();
        return;
    }
    QList<ElegantPopupItem> items;
    for (const AttachAction action : {AttachAction::upload, AttachAction::pickFromLibrary}) {
        ElegantPopupItem item;
        item.value = QVariant::fromValue(int(action));
        item.label = attachActionLabel(action);
        items.append(item);
    }
    ElegantPopupOptions options;
    options.menuWidth = 220;
    showElegantPopup(
        attachButton(), items, this,
        [this](const QVariant& value) {
            if (AttachAction(value.toInt()) == AttachAction::upload) {
                ChatInputBar::onAttachPressed();
            } else {
                const auto pick = inputs().onPickFromLibrary;
                pick();
            }
        },
        options);
}
