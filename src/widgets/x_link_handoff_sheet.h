#pragma once

#include <QWidget>

#include <qcorotask.h>

// The answer of the X hand-off sheet.
enum class XLinkHandoffChoice { openSettings, dismissed };

// The bottom sheet telling the user that the X app opens the sign-in links itself (which
// breaks signing in with X) and offering to open X's settings. One question per sheet.
class XLinkHandoffSheet final {
public:
    XLinkHandoffSheet() = delete;

    // openSettings for the button; dismissed for every other way the sheet closes (a tap on
    // the dimmed page, Escape, a drag down, the window closing). Counts as an open modal while
    // it is up.
    [[nodiscard]] static QCoro::Task<XLinkHandoffChoice> show(QWidget* context);

    // The sheet's content; the button pops its route with openSettings. For pictures and tests.
    [[nodiscard]] static QWidget* buildContent();
};
