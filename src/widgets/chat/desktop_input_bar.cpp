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
    QPointer<DesktopInputBar> self(this);
    ElegantPopupOptions options;
    options.menuWidth = 220;
    showElegantPopup(
        attachButton(), items,
        [self](const QVariant& value) {
            if (!self) {
                return;
            }
            if (AttachAction(value.toInt()) == AttachAction::upload) {
                self->ChatInputBar::onAttachPressed();
            } else {
                const auto pick = self->inputs().onPickFromLibrary;
                pick();
            }
        },
        options);
}
