#pragma once

#include <QList>
#include <QMargins>
#include <QString>
#include <Qt>

#include <utility>

class QBoxLayout;
class QFormLayout;
class QWidget;

// Small declarative layout helpers, so that a page's body reads top-down:
//
//     auto* body = Kit::column({.margins = {16, 8, 16, 24}, .spacing = 16}, {
//         header,
//         Kit::row({.spacing = 12}, {total, admins, Kit::stretch()}),
//         Kit::aligned(spinner, Qt::AlignHCenter),
//         Kit::stretch(),
//     });
//
// Items are widgets (taken over; a null one is left out), stretches, fixed gaps and aligned or
// stretched widgets. Measures are plain layout pixels, as QBoxLayout takes them.
namespace Kit {

struct Box {
    QMargins margins = {};
    int spacing = 0;
};

struct Item {
    enum class Kind { widget, stretch, space };
    Kind kind = Kind::widget;
    QWidget* widget = nullptr;
    int amount = 0;
    Qt::Alignment alignment = {};

    // A widget item (taken over); null leaves the item out.
    Item(QWidget* w) // NOLINT(google-explicit-constructor): a list of widgets reads best
        : widget(w)
    {
    }
    Item(Kind kind, QWidget* w, int amount, Qt::Alignment alignment)
        : kind(kind)
        , widget(w)
        , amount(amount)
        , alignment(alignment)
    {
    }
};

[[nodiscard]] inline Item stretch(int factor = 1)
{
    return {Item::Kind::stretch, nullptr, factor, {}};
}
[[nodiscard]] inline Item space(int pixels)
{
    return {Item::Kind::space, nullptr, pixels, {}};
}
[[nodiscard]] inline Item aligned(QWidget* widget, Qt::Alignment alignment)
{
    return {Item::Kind::widget, widget, 0, alignment};
}
// A widget that takes `factor` of the spare room.
[[nodiscard]] inline Item stretched(QWidget* widget, int factor = 1)
{
    return {Item::Kind::widget, widget, factor, {}};
}

// A new widget holding `items` top-down (column) or side by side (row).
[[nodiscard]] QWidget* column(const Box& box, const QList<Item>& items);
[[nodiscard]] QWidget* row(const Box& box, const QList<Item>& items);
// Lays `items` out on `owner` (which has no layout yet) and gives the layout, for pages that
// add to it later.
QBoxLayout* fillColumn(QWidget* owner, const Box& box, const QList<Item>& items);
QBoxLayout* fillRow(QWidget* owner, const Box& box, const QList<Item>& items);
// Adds `items` at the end of `layout`.
void addItems(QBoxLayout* layout, const QList<Item>& items);

// A form: one row per label and field, the labels in the leading column.
[[nodiscard]] QWidget* form(const Box& box, const QList<std::pair<QString, QWidget*>>& rows);

} // namespace Kit
