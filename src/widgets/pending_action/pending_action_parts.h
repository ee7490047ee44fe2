#pragma once

#include "models/pending_action_texts.h"
#include "theme/app_icons.h"
#include "theme/keld_tokens.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"

#include <QList>
#include <QMarginsF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CleanButton;
class CleanContainer;
class ElegantCard;
class ElegantToneChip;
class PrimaryButton;
class QVBoxLayout;
struct LabelStyle;

// The pieces the pending action contents share. Colours are read at paint time from the theme
// around each piece.
namespace PendingActionParts {

using ColorSource = StyledTextLabel::ColorSource;

// A rounded box filled (and optionally outlined) in colours read at paint time; its children
// sit inside `padding`.
class TintBox final : public QWidget {
    Q_OBJECT
public:
    TintBox(ColorSource fill, ColorSource border, double radius, const QMarginsF& padding,
            QWidget* parent = nullptr);
    [[nodiscard]] QVBoxLayout* body() const { return m_body; }
    void setFill(ColorSource fill);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    ColorSource m_fill;
    ColorSource m_border;
    double m_radius;
    QMarginsF m_padding;
    QVBoxLayout* m_body = nullptr;
};

[[nodiscard]] ColorSource primaryText();
[[nodiscard]] ColorSource secondaryText();
// The secondary text colour at 60 %.
[[nodiscard]] ColorSource fadedText();
[[nodiscard]] ColorSource fixedColor(QRgb color);
// The colour of the token `role` of the theme around the painted widget.
[[nodiscard]] ColorSource tokenColor(QColor KeldTokens::*role);
// The brand indigo of links and marks, lighter in the dark theme so it stays readable.
[[nodiscard]] ColorSource brandInk();

// A column without padding, children `spacing` apart unless gaps are added.
[[nodiscard]] QWidget* column(double spacing = 0);
[[nodiscard]] QVBoxLayout* columnLayout(QWidget* column);
[[nodiscard]] StyledTextLabel* text(const QString& text, const TextStyle& style,
                                    ColorSource color = primaryText(), bool wrap = true);
void addGap(QVBoxLayout* layout, double height);

// ElegantCard and CleanContainer with an inner spacing of 20, children in their column.
[[nodiscard]] ElegantCard* card();
[[nodiscard]] CleanContainer* cleanCard();
[[nodiscard]] QVBoxLayout* cardBody(QWidget* card);

[[nodiscard]] ElegantTone toneOf(PendingActionTexts::Tone tone);
[[nodiscard]] ElegantToneChip* chip(const PendingActionTexts::Chip& chip, bool solid);
// The chip at its own width at the start of a row.
[[nodiscard]] QWidget* leftAligned(QWidget* widget);
// Controls aligned to the end, 12 apart; with `wrap` they go onto further lines (8 apart) when
// the row is narrow.
[[nodiscard]] QWidget* endAligned(const QList<QWidget*>& controls, bool wrap = false);

// The outline and the primary decision buttons; a busy page disables both and the primary
// reads `busyLabel`.
[[nodiscard]] CleanButton* outlineButton(const QString& label, std::function<void()> onPressed,
                                         bool busy);
[[nodiscard]] PrimaryButton* primaryButton(const QString& label, const QString& busyLabel,
                                           std::function<void()> onPressed, bool busy);

// The header card of a typed content: the icon in a tinted square, the title, the subtitle in
// upper case under it and the badge pill at the end (each only when not empty).
[[nodiscard]] QWidget* actionTypeHeader(const QString& title, const AppIcon& icon,
                                        const QString& subtitle, const QString& badge);
// "Decline" (the decline dialog) and the primary `label` (the generalized approval).
[[nodiscard]] QWidget* approveRejectRow(const QString& label, std::function<void()> approve,
                                        std::function<void()> decline, bool busy);
// The outcome of a processed record in place of its decision controls.
// Where the processed banner stands: a clean card (expired in the secondary text colour), or
// the broadcast review's elegant card (expired in amber).
enum class ProcessedSurface { clean, broadcastCard };
[[nodiscard]] QWidget* alreadyProcessedCard(const QString& status,
                                            ProcessedSurface surface = ProcessedSurface::clean);
// The sections one under another, 12 apart; null sections are left out.
[[nodiscard]] QWidget* stackedSections(const QList<QWidget*>& sections);
// "What I'd send" over the text in a boxed panel.
[[nodiscard]] QWidget* draftMessageBlock(const QString& text);
// The not-connected hint of a broadcast whose reason is "no_oauth_credentials"; else null.
[[nodiscard]] QWidget* broadcastReasonHint(const QString& reason,
                                           const std::function<void(const QString&)>& push);
// A text in a bordered panel on the secondary background.
[[nodiscard]] QWidget* quotedBox(const QString& text, const TextStyle& style);
// A heading of 17 pixels, semi-bold.
[[nodiscard]] StyledTextLabel* heading(const QString& text);
// One labelled line: the label in a column `labelWidth` wide, the value beside it.
[[nodiscard]] QWidget* keyValueLine(const QString& label, const QString& value, double labelWidth);

} // namespace PendingActionParts

class ElegantTextField;

namespace PendingActionParts {

// A multi-line design-system field showing `controller`'s text; the user's edits go back into
// the controller.
[[nodiscard]] ElegantTextField* boundField(TextController* controller, const QString& hint,
                                           int minLines, int maxLines, bool enabled);

} // namespace PendingActionParts
