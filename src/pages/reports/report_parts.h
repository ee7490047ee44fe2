#pragma once

#include "theme/text_style.h"
#include "theme/ui/shell/page_chrome.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/mixins/screen_context_registrar.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class QBoxLayout;
struct RouterState;

// Small builders shared by the report, audit and digest pages: texts in the theme's roles, column
// and row boxes.
namespace ReportParts {

using ColorSource = StyledTextLabel::ColorSource;

[[nodiscard]] ColorSource primary();
[[nodiscard]] ColorSource secondary();
[[nodiscard]] ColorSource tertiary();
[[nodiscard]] ColorSource fixed(const QColor& colour);
[[nodiscard]] ColorSource tone(ElegantTone tone);

// A wrapping label; `lines` above 0 caps it, the last line ending with an ellipsis when cut.
[[nodiscard]] StyledTextLabel* text(const QString& text, const TextStyle& style,
                                    ColorSource colour = primary(),
                                    const char* objectName = nullptr, int lines = 0);
[[nodiscard]] TextStyle sized(double size, int weight = 400);

// A column or row widget with its layout; no margins unless given.
[[nodiscard]] QWidget* column(QBoxLayout** layout, double spacing = 0,
                              const QMargins& margins = {});
[[nodiscard]] QWidget* row(QBoxLayout** layout, double spacing = 0, const QMargins& margins = {});

// `content` centred at most `maxWidth` wide with `gutter` each side, in a frameless scroll area
// on the page background.
// `room`, when known, is the size the scroll view will get where it is placed: laid out at it
// from the start, a long text is measured once at its real width instead of at guesses.
[[nodiscard]] QWidget* scrolling(QWidget* content, double maxWidth, int gutter, QSize room = {});
// `child` centred at most `maxWidth` wide.
[[nodiscard]] QWidget* centred(QWidget* child, double maxWidth);

// A controller's toast shown on `page`: a success toast or an error toast.
void showToast(QWidget* page, bool success, const QString& title, const QString& message);

// The page's screen context: through `lookup` when given, else the route's own.
[[nodiscard]] std::unique_ptr<ScreenContextRegistrar>
screenContext(QWidget* page, ScreenContextRegistrar::Lookup lookup, const RouterState& state,
              ScreenContextRegistrar::BuildScreenSnapshot build);

// The screen context of a detail page showing one entity under `source`, titled `title`:
// registered through `lookup` at the route's path when there is one, else from `state`.
[[nodiscard]] std::unique_ptr<SingleEntityScreenContext>
detailContext(QWidget* page, ScreenContextRegistrar::Lookup lookup, const RouterState& state,
              const QString& source, SingleEntityScreenContext::SerializeEntity entity,
              const QString& title);

} // namespace ReportParts
