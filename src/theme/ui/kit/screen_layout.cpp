#include "theme/ui/kit/screen_layout.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QWidget>

namespace Kit {

namespace {

QBoxLayout* fill(QWidget* owner, QBoxLayout::Direction direction, const Box& box,
                 const QList<Item>& items)
{
    // The concrete classes, so that a page or a test looking for a QVBoxLayout finds it.
    QBoxLayout* layout = direction == QBoxLayout::TopToBottom
                             ? static_cast<QBoxLayout*>(new QVBoxLayout(owner))
                             : static_cast<QBoxLayout*>(new QHBoxLayout(owner));
    layout->setContentsMargins(box.margins);
    layout->setSpacing(box.spacing);
    addItems(layout, items);
    return layout;
}

} // namespace

void addItems(QBoxLayout* layout, const QList<Item>& items)
{
    for (const Item& item : items) {
        switch (item.kind) {
        case Item::Kind::stretch:
            layout->addStretch(item.amount);
            break;
        case Item::Kind::space:
            layout->addSpacing(item.amount);
            break;
        case Item::Kind::widget:
            if (item.widget) {
                layout->addWidget(item.widget, item.amount, item.alignment);
            }
            break;
        }
    }
}

QBoxLayout* fillColumn(QWidget* owner, const Box& box, const QList<Item>& items)
{
    return fill(owner, QBoxLayout::TopToBottom, box, items);
}

QBoxLayout* fillRow(QWidget* owner, const Box& box, const QList<Item>& items)
{
    return fill(owner, QBoxLayout::LeftToRight, box, items);
}

QWidget* column(const Box& box, const QList<Item>& items)
{
    auto* owner = new QWidget;
    fillColumn(owner, box, items);
    return owner;
}

QWidget* row(const Box& box, const QList<Item>& items)
{
    auto* owner = new QWidget;
    fillRow(owner, box, items);
    return owner;
}

QWidget* form(const Box& box, const QList<std::pair<QString, QWidget*>>& rows)
{
    auto* owner = new QWidget;
    auto* layout = new QFormLayout(owner);
    layout->setContentsMargins(box.margins);
    layout->setSpacing(box.spacing);
    for (const auto& [label, field] : rows) {
        layout->addRow(label, field);
    }
    return owner;
}

} // namespace Kit
