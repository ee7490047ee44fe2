#pragma once

#include "theme/app_icons.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/shell/page_chrome.h"
#include "theme/ui/toasts.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ElegantTextField;
class QBoxLayout;
class QHBoxLayout;
class StyledTextLabel;

// The pieces the contact and contact-list screens share: the table rows with their muted cells,
// the round letter avatar, section headings and pills (their chips and cards are the design
// system's).
namespace PeopleParts {

// A one-line cell: the text with an ellipsis and the full text as a tooltip after 500 ms; an
// empty text shows a faded "—".
[[nodiscard]] StyledTextLabel* mutedCell(const QString& text, bool strong = false);
// Gives a mutedCell() another text.
void setMutedText(StyledTextLabel* cell, const QString& text);

// A round avatar with its letters centred.
class LetterAvatar final : public QWidget {
public:
    LetterAvatar(QString letters, double diameter, std::function<QColor(const QWidget*)> fill,
                 std::function<QColor(const QWidget*)> ink);
    void setLetters(const QString& letters);
    // Fills the disc with a gradient from the fill (top left) to `end` (bottom right).
    void setFillEnd(std::function<QColor(const QWidget*)> end);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_letters;
    double m_diameter;
    std::function<QColor(const QWidget*)> m_fill;
    std::function<QColor(const QWidget*)> m_fillEnd;
    std::function<QColor(const QWidget*)> m_ink;
};
// A round avatar of `diameter` with `letters` on `fill` (the accent at 10 % unless given).
[[nodiscard]] QWidget* letterAvatar(const QString& letters, double diameter,
                                    std::function<QColor(const QWidget*)> fill = {},
                                    std::function<QColor(const QWidget*)> ink = {});
// A small muted icon.
[[nodiscard]] QWidget* mutedIcon(const AppIcon& icon, double size = 16);

// One table row: its cells laid out by `stretches` (0: the fixed trailing area), a faint
// background when `striped`, a divider under it unless `last`. Tapping runs `onTap`.
class TableRow final : public InkTapSurface {
    Q_OBJECT
public:
    TableRow(bool striped, bool last, QWidget* parent = nullptr);

    // Adds a cell with `stretch` (a fixed width of `fixed` when the stretch is 0).
    void addCell(QWidget* cell, int stretch, int fixed = 0);
    void setOnLongPress(std::function<void()> onLongPress);
    // Whether the row is the table's last (no divider under it).
    void setLast(bool last);

protected:
    void paintBackground(QPainter& painter, const QPainterPath& shape) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QHBoxLayout* m_row = nullptr;
    bool m_striped = false;
    bool m_last = false;
    std::function<void()> m_onLongPress;
    bool m_longPressed = false;
    QTimer* m_press = nullptr;
};

// The column titles of a table over the same stretches.
[[nodiscard]] QWidget* tableHeader(const QStringList& titles, const QList<int>& stretches,
                                   int trailing);
// An upper-case section heading ("TAGS") or a card heading with an icon.
[[nodiscard]] QWidget* sectionHeading(const QString& text);
// A rounded pill on the secondary background, holding what its layout holds.
class PillBox final : public QWidget {
public:
    explicit PillBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One entry of a choice sheet.
struct SheetEntry {
    AppIcon icon;
    QString title;
    QString subtitle;
};
// A sheet titled `title` with one row per entry; completes with the index chosen, or nothing
// when dismissed.
[[nodiscard]] QCoro::Task<std::optional<int>> chooseFromSheet(QWidget* context, QString title,
                                                              QList<SheetEntry> entries);
// The public or private glyph.
[[nodiscard]] const AppIcon& visibilityIcon(bool isPrivate);

// What a screen asks before a change that cannot be taken back, and what it says when it fails.
struct ChangeQuestion {
    QString title;
    QString confirmLabel;
    QString body;
    // The error toast's title; the change's own message goes under it when `withMessage`.
    QString failedTitle;
    bool withMessage = true;
};

// Asks `question` in the destructive look; once confirmed, runs `change()` (a task of an
// optional result with `ok` and `message`, nothing when dropped) and shows its failure as an
// error toast over `page`. Completes with true when the change is done and `page` still stands:
// the caller goes on from there without a check of its own.
template <typename Change>
QCoro::Task<bool> confirmedChange(QWidget* page, ChangeQuestion question, Change change)
{
    const QPointer<QWidget> self(page);
    auto asking = showElegantConfirm(
        page, std::move(question.title), std::move(question.confirmLabel),
        ElegantConfirmOptions{.body = std::move(question.body), .destructive = true});
    const std::optional<bool> confirmed = co_await std::move(asking);
    if (!self || confirmed != true) {
        co_return false;
    }
    auto changing = change();
    const auto result = co_await std::move(changing);
    if (!self || !result) {
        co_return false;
    }
    if (!result->ok) {
        showError(page, question.failedTitle, question.withMessage ? result->message : QString());
        co_return false;
    }
    co_return true;
}

// Leaves `page` for the one under it, when there is one.
void popPage(const QWidget* page);

// Follows whether the keyboard focus is in one of a form's fields, for its "Hide keyboard"
// action. A child of the form's page.
class FieldFocus final : public QObject {
    Q_OBJECT
public:
    // `fields` is read on every focus change: the form may build its fields again.
    FieldFocus(QWidget* page, std::function<QList<ElegantTextField*>()> fields);

    [[nodiscard]] bool isFocused() const { return m_focused; }
    // Takes the focus from whatever holds it inside the page.
    void dismiss();

Q_SIGNALS:
    void focusChanged(bool focused);

private:
    void follow(QWidget* now);

    QWidget* m_page;
    std::function<QList<ElegantTextField*>()> m_fields;
    bool m_focused = false;
};

// The "Hide keyboard" action of a form's top bar: shown while `focus` has a field focused; it
// takes the focus away.
[[nodiscard]] PageChrome::ActionFactory hideKeyboardAction(QPointer<FieldFocus> focus);

// The save action of a form's top bar: the check button `label`, which runs `save`, and the
// spinner that takes its place while `saving()`; the check shows only while `ready()` as well.
struct SaveAction {
    QString label;
    std::function<void()> save;
    std::function<bool()> saving;
    std::function<bool()> ready;
};
// The action's check and spinner side by side in a box under `parent`, set for now; `follow`
// sets them again.
struct SaveActionBox {
    QWidget* box = nullptr;
    std::function<void()> follow;
};
[[nodiscard]] SaveActionBox saveActionBox(QWidget* parent, const SaveAction& action);
// The save action, following every changed() of `controller`.
template <typename Controller>
[[nodiscard]] PageChrome::ActionFactory saveAction(SaveAction action,
                                                   QPointer<Controller> controller)
{
    return [action = std::move(action), controller](QWidget* parent) -> QWidget* {
        const SaveActionBox built = saveActionBox(parent, action);
        if (controller) {
            QObject::connect(controller, &Controller::changed, built.box, built.follow);
        }
        return built.box;
    };
}

} // namespace PeopleParts
