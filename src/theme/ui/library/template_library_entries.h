#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The entries of a template library as the scaffold reads them: a count and accessors by index,
// so that the scaffold itself needs no entry type. Hosts build it with of(), which keeps one
// shared copy of their list, read by every accessor. Callers copy an accessor before calling it:
// a callback may hand the scaffold new entries, which drops the old accessors.
struct TemplateLibraryEntries {
    // Builds a control for the entry at `index`; `context` is the widget it will sit in.
    using Builder = std::function<QWidget*(QWidget* context, int index)>;

    int count = 0;
    std::function<QString(int index)> titleOf;
    std::function<QString(int index)> summaryOf;
    // The category key; may be empty ("Other").
    std::function<QString(int index)> categoryOf;
    // Optional: a line under the summary.
    Builder metaLineBuilder;
    // The control at the bottom right of a card.
    Builder actionBuilder;
    // Optional: makes the cards tappable.
    std::function<void(int index)> onOpen;

    // What a host gives for its own entry type.
    template <typename Entry> struct Accessors {
        std::function<QString(const Entry&)> titleOf;
        std::function<QString(const Entry&)> summaryOf;
        std::function<QString(const Entry&)> categoryOf;
        std::function<QWidget*(QWidget* context, const Entry&)> metaLineBuilder = {};
        std::function<QWidget*(QWidget* context, const Entry&)> actionBuilder = {};
        std::function<void(const Entry&)> onOpen = {};
    };

    template <typename Entry>
    [[nodiscard]] static TemplateLibraryEntries of(QList<Entry> entries, Accessors<Entry> with);
};

template <typename Entry>
TemplateLibraryEntries TemplateLibraryEntries::of(QList<Entry> entries, Accessors<Entry> with)
{
    const auto list = std::make_shared<const QList<Entry>>(std::move(entries));
    const auto text = [list](std::function<QString(const Entry&)> read) {
        return [list, read = std::move(read)](int index) {
            return read ? read(list->at(index)) : QString();
        };
    };
    const auto builder = [list](std::function<QWidget*(QWidget*, const Entry&)> build) {
        return build ? Builder([list, build = std::move(build)](QWidget* context, int index) {
            return build(context, list->at(index));
        })
                     : Builder();
    };
    TemplateLibraryEntries erased;
    erased.count = int(list->size());
    erased.titleOf = text(std::move(with.titleOf));
    erased.summaryOf = text(std::move(with.summaryOf));
    erased.categoryOf = text(std::move(with.categoryOf));
    erased.metaLineBuilder = builder(std::move(with.metaLineBuilder));
    erased.actionBuilder = builder(std::move(with.actionBuilder));
    if (with.onOpen) {
        erased.onOpen = [list, open = std::move(with.onOpen)](int index) { open(list->at(index)); };
    }
    return erased;
}
