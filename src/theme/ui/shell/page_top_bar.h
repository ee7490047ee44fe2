#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PageBackButton;
class StyledTextLabel;

// The one top bar of the program: 52 logical pixels high in the page background with a bottom
// border in the sidebar border colour. The whole bar is a window drag area: pressing an empty
// part moves the window, a double click toggles maximise and restore; its controls keep their
// own clicks.
//
// Up to three layers, laid out against the bar's width W:
// - the centre control, centred across the whole bar;
// - at the left (inset 16, vertically centred): the leading control and a 12 gap, the back
//   control (or 32 of empty space), a 12 gap, then the title text "<title> | <app name>" on one
//   line (16 px, medium, letter spacing 0.1, primary text colour), cut with an ellipsis at
//   maxTitleWidth();
// - the actions in a row that ends 138 from the right edge, where the caption buttons begin.
// Measures are logical pixels at the zoom around the bar; colours are read at paint time.
class PageTopBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeight = 52;
    // Kept free at the right for the window's caption buttons (three of 46).
    static constexpr double kCaptionRoom = 138;
    static constexpr double kLeftInset = 16;
    static constexpr double kGap = 12;
    static constexpr double kBackSlot = 32;
    static constexpr double kActionSpacing = 4;
    static constexpr double kMaxTitleWidth = 320;
    static constexpr double kCenterRoom = 120;

    struct Params {
        std::optional<QString> title = {};
        bool showBack = false;
        // Replaces the back control's default steps; empty for the defaults.
        std::function<void()> onBack = {};
        // Shown at the right in order; the bar takes ownership.
        QList<QWidget*> actions = {};
        // Shown centred across the bar; the bar takes ownership. May be null.
        QWidget* center = nullptr;
        // Where the back control goes when there is nothing to go back to.
        QString fallbackRoute = QStringLiteral("/dashboard");
        // Shown first at the left (the window menus); the bar takes ownership. May be null.
        QWidget* leading = nullptr;
        // The width reserved for `leading` when measuring the title (0 without one).
        double leadingWidth = 0;
    };

    explicit PageTopBar(Params params, QWidget* parent = nullptr);

    // "<title> | <app name>"; nothing without a title.
    [[nodiscard]] static std::optional<QString> titleText(const std::optional<QString>& title);
    // The widest the title text may be on a bar `width` logical pixels wide: W − 138, or
    // W / 2 − 120 when a centre control is given and that is smaller; less 16 + 32 + 12, and
    // less leadingWidth + 12 with a leading control; held to 0..320.
    [[nodiscard]] static double maxTitleWidth(double width, bool hasCenter, bool hasLeading,
                                              double leadingWidth);

    [[nodiscard]] PageBackButton* backButton() const { return m_back; }
    [[nodiscard]] StyledTextLabel* titleLabel() const { return m_title; }
    [[nodiscard]] QWidget* actionsRow() const { return m_actionsRow; }
    [[nodiscard]] QWidget* center() const { return m_center; }
    [[nodiscard]] QWidget* leading() const { return m_leading; }
    [[nodiscard]] const QList<QPointer<QWidget>>& actions() const { return m_actions; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyMetrics();
    void placeChildren();

    Params m_params;
    QPointer<QWidget> m_leading;
    PageBackButton* m_back = nullptr;
    StyledTextLabel* m_title = nullptr;
    QPointer<QWidget> m_center;
    QWidget* m_actionsRow = nullptr;
    QList<QPointer<QWidget>> m_actions;
};
