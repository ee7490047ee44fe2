#pragma once

#include "models/session_context.h"
#include "theme/box_decoration.h"
#include "theme/control_styles.h"
#include "theme/keld_palette.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class InkRipple;
class LineIconView;
class QHBoxLayout;
class QVariantAnimation;
class ShadowUnderlay;
class StyledTextLabel;
class TeamContextViewModel;

// Whose workspace is active, as a round-ended pill that opens the caller's chooser on a tap,
// drawn from ChipStyles::team (blending to teamHover while hovered), read at paint time; the
// label and the glyphs are in LabelStyles::muted.
// The desktop top bar uses the hoverable form (pointing-hand cursor, a stronger border and
// shadow while hovered, no ink); the narrow home page the compact, ink-splashing form without
// the "Working for: " label. With no membership to switch to and none active the pill is an
// empty box of no size that takes no input. It follows every change of `teamContext`; a caller
// positions its popup against the pill itself.
class TeamPill final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool compact = false;
        bool hoverable = false;
    };
    // Where the memberships come from: the signed-in session (the auth service unless given).
    using SessionSource = std::function<std::optional<SessionContext>()>;

    static constexpr int kAnimationMs = 150;
    static constexpr double kPaddingX = ChipStyles::team.padding.left();
    static constexpr double kPaddingY = ChipStyles::team.padding.top();
    static constexpr double kAvatarSize = 24;
    static constexpr double kIconSize = 16;
    static constexpr QRgb kGradientStart = KeldPalette::indigo700;
    static constexpr QRgb kGradientEnd = KeldPalette::violet800;

    // `teamContext` is not taken over and may be null (the own account, no view-model list).
    TeamPill(TeamContextViewModel* teamContext, std::function<void()> onTap, Options options,
             QWidget* parent = nullptr, SessionSource sessionSource = {});
    ~TeamPill() override;

    [[nodiscard]] bool isEmpty() const { return m_empty; }
    [[nodiscard]] bool showsChevron() const;
    // The texts shown now: the label ("" in the compact form) and the name.
    [[nodiscard]] QString labelText() const;
    [[nodiscard]] QString nameText() const;
    // The avatar's letter in a leader's workspace; empty in the own account (the user glyph).
    [[nodiscard]] QString avatarLetter() const { return m_letter; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    // The box as painted now (hover blends over kAnimationMs), in unscaled logical measures.
    [[nodiscard]] BoxDecoration decoration() const;

    // Reads the view model and the session again (the view model's change signal does this).
    void rebuild();
    // For pictures and tests: the hover state as the pointer would set it, without animating.
    void setHoveredForTest(bool hovered);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Avatar;

    void setHovered(bool hovered, bool animate);
    void applyMetrics();
    void activate();
    [[nodiscard]] BoxDecoration scaledDecoration() const;

    QPointer<TeamContextViewModel> m_teamContext;
    std::function<void()> m_onTap;
    Options m_options;
    SessionSource m_sessionSource;

    QHBoxLayout* m_row = nullptr;
    Avatar* m_avatar = nullptr;
    StyledTextLabel* m_label = nullptr;
    StyledTextLabel* m_name = nullptr;
    LineIconView* m_chevron = nullptr;
    QPointer<ShadowUnderlay> m_shadow;
    InkRipple* m_ripple = nullptr;
    QVariantAnimation* m_hoverAnimation = nullptr;

    QString m_letter;
    bool m_empty = true;
    // Whether the pill hid itself for being empty (and shows again when it is not).
    bool m_hiddenWhileEmpty = false;
    bool m_hovered = false;
    double m_hoverT = 0;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
};
