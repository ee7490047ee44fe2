#pragma once

#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "widgets/proposals/proposal_text_field.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

struct AppIcon;
class InteractiveProposalCard;
class QColor;
class QHBoxLayout;
class QLayout;
class QWidget;

// Small building blocks the editable proposal cards share: chip pickers, read-only chips and
// texts, fields bound to a card state, and the swap of a card's shell on every rebuild.
namespace ProposalCardSupport {

struct Choice {
    QString label;
    int value;
};

// Neutral tappable chips, wrapped 6 px apart (also between lines); the selected one is solid.
// `pick` gets the tapped chip's value, also when it is the selected one; `objectName` names the
// row.
[[nodiscard]] QWidget* chipPicker(const QList<Choice>& choices, int selected,
                                  const std::function<void(int)>& pick,
                                  const QString& objectName = {});
// One tone chip that takes no input, at the start of its line.
[[nodiscard]] QWidget* startAlignedChip(const QString& label, ElegantTone tone,
                                        const QString& objectName = {});
// One neutral chip that takes no input, at the start of its line (at its own width).
[[nodiscard]] QWidget* neutralChip(const QString& label);
// A line of text in 16 px in the tertiary colour, optionally italic.
[[nodiscard]] QWidget* tertiaryText(const QString& text, bool italic,
                                    const QString& objectName = {});
// A line icon of `iconSize` in `iconColor`, lined up with the first line of `text` (14 px at
// line height 1.4), then `text` taking the rest of the row, 8 px apart: the line of a badge that
// says what a proposal does to something the user already has.
[[nodiscard]] QHBoxLayout* iconBesideText(const AppIcon& glyph,
                                          std::function<QColor(const QWidget*)> iconColor,
                                          QWidget* text, double iconSize = 16);
// The children one under another, `gap` logical pixels apart.
[[nodiscard]] QWidget* column(std::initializer_list<QWidget*> children, double gap);
// Paints the whole of `widget` in the secondary background with corners of `radius` logical
// pixels: the fill of the small boxes inside a card. For a paint event.
void paintSecondaryFill(QWidget* widget, double radius);

// A field that writes each edit to its state through `setter`; the state may be gone by then.
template <class State>
ProposalTextField* boundField(const std::weak_ptr<State>& weak, const QString& text,
                              const QString& hint, ProposalTextField::Options options,
                              void (State::*setter)(const QString&), const QString& accessibleName)
{
    auto* field = new ProposalTextField(text, hint, options);
    field->editor()->setAccessibleName(accessibleName);
    QObject::connect(field, &ProposalTextField::textEdited, field,
                     [weak, setter](const QString& t) {
                         if (const auto state = weak.lock()) {
                             (state.get()->*setter)(t);
                         }
                     });
    return field;
}

// A control's pick callback: `change(state, value)` while the state is still held, then
// `rebuild` (which replaces the control that runs the callback).
template <class Value, class State, class Change>
std::function<void(Value)> changeThenRebuild(const std::weak_ptr<State>& weak,
                                             std::function<void()> rebuild, Change change)
{
    return [weak, rebuild = std::move(rebuild), change](Value value) {
        const auto state = weak.lock();
        if (!state) {
            return;
        }
        change(*state, value);
        if (const auto run = rebuild) {
            run();
        }
    };
}

// Takes `old` out of `layout` and the tree now, and deletes it once the running input event is
// done: it may be the control whose event runs the change that replaces it.
void retire(QLayout* layout, QWidget* old);

// Puts `next` in place of `current` inside `host`'s layout. The old shell may be the one whose
// chip or toggle runs this rebuild: it leaves the tree now and is deleted once that input event
// is done. A keyboard user keeps their place: the same chip or radio row, else the edit toggle.
void swapCard(QWidget* host, QPointer<InteractiveProposalCard>& current,
              InteractiveProposalCard* next);
// The same swap for a card whose every control may run a redraw (a segment, a switch, a typed
// key): a control that had the keyboard focus hands it to its counterpart in the new card (the
// same accessible name), a text field with its cursor in place, showing its focus ring again
// when it showed one.
void swapCardKeepingNamedFocus(QWidget* host, QPointer<InteractiveProposalCard>& current,
                               InteractiveProposalCard* next);

} // namespace ProposalCardSupport
