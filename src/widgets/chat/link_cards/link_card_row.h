#pragma once

#include "theme/app_icons.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QString>

#include <functional>

class QHBoxLayout;
class StyledTextLabel;

// The common look of the link cards: a standard card holding one row of a leading icon (or
// thumbnail), a one-line title in the body style at weight 600 over a small secondary
// subtitle, and a trailing icon in the tertiary colour (a chevron for links that open inside
// the application, open-externally for the browser). The whole card is the tap target.
class LinkCardRow : public ElegantCard {
    Q_OBJECT
public:
    explicit LinkCardRow(QWidget* parent = nullptr);

    // An icon on a small square tinted with the secondary text colour at 8 %.
    void setLeadingIcon(const AppIcon& icon, LineIconView::ColorSource color = {});
    // Takes ownership; replaces the leading icon.
    void setLeadingWidget(QWidget* widget);
    void setTitle(const QString& title);
    // Hidden when empty.
    void setSubtitle(const QString& subtitle);
    void setTrailingIcon(const AppIcon& icon);
    // The row's middle: title and subtitle (replaced by the skeleton bars of the entity card).
    void setMiddleWidget(QWidget* widget);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] AppIcon trailingIcon() const;
    [[nodiscard]] QWidget* leadingWidget() const { return m_leading; }

private:
    QHBoxLayout* m_row = nullptr;
    QWidget* m_leading = nullptr;
    QWidget* m_middle = nullptr;
    StyledTextLabel* m_title = nullptr;
    StyledTextLabel* m_subtitle = nullptr;
    LineIconView* m_trailing = nullptr;
};
