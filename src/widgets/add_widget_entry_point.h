#pragma once

#include "theme/ui/top_bar_icon_button.h"

#include <QSizeF>

#include <qcorotask.h>

#include <functional>

// The dashboard's "Add new widget" icon button: opens the add-card chat window and, once the
// window has closed by its Close or Done button, runs `onAdded` (the caller reloads its cards).
class AddWidgetEntryPoint final : public TopBarIconButton {
    Q_OBJECT
public:
    explicit AddWidgetEntryPoint(std::function<void()> onAdded, QWidget* parent = nullptr);

private:
    std::function<void()> m_onAdded;
};

// Opens the centred add-card chat window over a barrier (black at 0.32) that taps do not
// dismiss, and returns when it has closed. Close and Done close it first and then run
// `onAdded`; closing it any other way (the window going) does not.
QCoro::Task<void> showAddWidgetChatModal(QWidget* context, std::function<void()> onAdded);

// The chat window's size in a window of `window`: 720 wide from a window width of 900 (else 94 %
// of it), 640 high from a window height of 800 (else 86 % of it).
[[nodiscard]] QSizeF addWidgetChatWindowSize(const QSizeF& window);
