#pragma once

#include "theme/control_styles.h"
#include "theme/keld_palette.h"
#include "theme/ui/elegant/barrier_surface.h"
#include "theme/ui/elegant/elegant_exit_ghost.h"
#include "theme/ui/elegant/elegant_route.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ElegantCard;
class PrimaryButton;
class StyledTextLabel;

// The whole-window surface of the program's small dialogs, drawn from SheetStyles::dialog: the
// scrim as the barrier (read at paint time) and, 20 from every window edge at least, a centred
// box at most `maxWidth` wide holding an ElegantCard (the record's padding 20 and radius 6,
// elevation lifted) around the content. Enter or Return that no control
// takes runs the main action.
//
// The static builders give the dialogs' shared pieces in the dialogs' text styles.
class ElegantDialogSurface final : public BarrierSurface, public ElegantExitShape {
    Q_OBJECT
public:
    static constexpr QRgb kBarrier = KeldPalette::alpha(KeldPalette::black, 0x8A);
    static constexpr double kInset = 20;
    static constexpr double kMaxWidth = 420;
    static constexpr double kLoadingMaxWidth = 320;
    static constexpr double kCardPadding = SheetStyles::dialog.padding.left();
    static constexpr double kCardRadius = SheetStyles::dialog.radius.topLeft;

    // Takes ownership of `content` (may be null and set later).
    explicit ElegantDialogSurface(QWidget* content, double maxWidth = kMaxWidth,
                                  QWidget* parent = nullptr);

    // Replaces the card's content (the previous one is deleted).
    void setContent(QWidget* content);
    [[nodiscard]] QWidget* content() const;
    // The whole dialog fades.
    [[nodiscard]] QRect exitSlide() const override { return {}; }
    [[nodiscard]] int exitDurationMs() const override { return ElegantExitGhost::kDialogExitMs; }
    [[nodiscard]] ElegantCard* card() const { return m_card; }
    // Enter runs it; `focus` gets the focus once the dialog is up (run()).
    void setMainAction(std::function<void()> action, QWidget* focus = nullptr);
    [[nodiscard]] QRect cardRect() const override;

    // Opens `surface` as a route on the window of `context` and waits for its end; nothing when
    // there is no window to open it on.
    [[nodiscard]] static QCoro::Task<std::optional<QVariant>>
    run(QWidget* context, ElegantDialogSurface* surface, ElegantRoute::Options options);
    // Ends the route around `from` (if any) with `value`.
    static void popWith(QWidget* from, const QVariant& value = {});
    // A column whose children stretch to its width; `gaps[i]` logical pixels after child i.
    [[nodiscard]] static QWidget* makeColumn(const QList<QWidget*>& children,
                                             const QList<double>& gaps);

    // Title: 18, weight 600, spacing 0.2, line height 1.4, txtPrimary.
    [[nodiscard]] static StyledTextLabel* makeTitle(const QString& text);
    // Body: 16, weight 400, spacing 0.2, line height 1.55, txtSecondary.
    [[nodiscard]] static StyledTextLabel* makeBody(const QString& text);
    // The loading message: the body style in txtPrimary.
    [[nodiscard]] static StyledTextLabel* makeMessage(const QString& text);
    // A TextActionButton of radius 4 with the label in 14, weight 600, spacing 0.2, line
    // height 1.4, txtSecondary.
    [[nodiscard]] static QWidget* makeSecondaryButton(const QString& label,
                                                      std::function<void()> onPressed);
    // A PrimaryButton 44 high with radius 8.
    [[nodiscard]] static PrimaryButton* makePrimaryButton(const QString& label,
                                                          std::function<void()> onPressed);
    // The buttons in a row aligned to the end, `gaps[i]` logical pixels after button i.
    [[nodiscard]] static QWidget* makeButtonRow(const QList<QWidget*>& buttons,
                                                const QList<double>& gaps);

protected:
    void place() override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double m_maxWidth;
    ElegantCard* m_card = nullptr;
    std::function<void()> m_mainAction;
    QPointer<QWidget> m_focus;
};
