#pragma once

#include "theme/app_icons.h"
#include "theme/ui/ink_tap_surface.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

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

} // namespace PeopleParts
