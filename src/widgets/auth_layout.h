#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AuthDecorativeBackground;
class BrandFooter;
class CleanContainer;
class DebugConsoleMount;
class PageTopBar;
class QScrollArea;
class QVBoxLayout;
class StyledTextLabel;
class ThemeProvider;

// The frame of every sign-in page. From back to front: the decorative backdrop; the page column
// (a top bar without title holding the theme and console toggles and, with onHelp, the help
// action; under it a vertical scroll area); the debug console mount, so the console opens here
// too. The scroll area centres a column at most 440 wide (24 of padding at each side): 8 % of
// the window height of space, the brand logo (120, tinted with the primary text colour), 40,
// the card (padding 28) with the centred title and subtitle and the page's form, the optional
// footer after 24, then 40, the version line and 16.
// A press on any part that does not take it removes the keyboard focus.
class AuthLayout final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxColumnWidth = 440;
    static constexpr double kColumnPadding = 24;
    static constexpr double kTopSpaceFraction = 0.08;
    static constexpr double kLogoSize = 120;
    static constexpr double kLogoGap = 40;
    static constexpr double kCardPadding = 28;
    static constexpr double kFooterGap = 24;
    static constexpr double kVersionGap = 40;
    static constexpr double kBottomGap = 16;

    struct Params {
        QString title;
        QString subtitle;
        // The page's form; the frame takes ownership.
        QWidget* child = nullptr;
        // Given: the top bar offers the help action, which runs it.
        std::function<void()> onHelp = {};
        // Shown under the card; the frame takes ownership. May be null.
        QWidget* footer = nullptr;
        bool showBack = false;
        // The theme mode the theme toggle cycles; null leaves the toggle disabled.
        ThemeProvider* theme = nullptr;
    };

    explicit AuthLayout(Params params, QWidget* parent = nullptr);

    // For pages whose steps change the card's texts.
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);

    [[nodiscard]] PageTopBar* topBar() const { return m_topBar; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget* logo() const { return m_logo; }
    [[nodiscard]] CleanContainer* card() const { return m_card; }
    [[nodiscard]] StyledTextLabel* titleLabel() const { return m_title; }
    [[nodiscard]] StyledTextLabel* subtitleLabel() const { return m_subtitle; }
    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] QWidget* footer() const { return m_footer; }
    [[nodiscard]] BrandFooter* brandFooter() const { return m_brandFooter; }
    [[nodiscard]] AuthDecorativeBackground* background() const { return m_background; }
    [[nodiscard]] DebugConsoleMount* consoleMount() const { return m_consoleMount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTopSpace();
    void dismissKeyboard();

    AuthDecorativeBackground* m_background = nullptr;
    QWidget* m_column = nullptr;
    PageTopBar* m_topBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_topSpace = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    QWidget* m_logo = nullptr;
    CleanContainer* m_card = nullptr;
    StyledTextLabel* m_title = nullptr;
    StyledTextLabel* m_subtitle = nullptr;
    QPointer<QWidget> m_child;
    QPointer<QWidget> m_footer;
    BrandFooter* m_brandFooter = nullptr;
    DebugConsoleMount* m_consoleMount = nullptr;
};
