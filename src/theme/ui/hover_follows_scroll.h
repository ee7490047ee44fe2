#pragma once

class QAbstractScrollArea;

// Qt tells widgets that the pointer entered or left them only when the pointer moves: rows
// scrolled under a pointer that stays still (the wheel, a key, a scroll from code) keep the
// hover of the row that was under it, and the row now under it shows none. After each scroll of
// `area` (coalesced to one per turn of the event loop) this moves the pointer to where it already
// is, so the enter and leave events follow the content. Nothing happens while a mouse button is
// held (a drag keeps its own receiver) or when the pointer is outside the area's viewport.
//
// Install after the area's scroll bars are final: a bar set later is not followed.
void followHoverOnScroll(QAbstractScrollArea* area);
