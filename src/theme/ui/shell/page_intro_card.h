#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// The short introduction at the top of a page: an intro icon, the title (with an optional
// eyebrow before it), one sentence on what the page holds and an optional example ("e.g., …").
//
// Inline form: a full-width band (sidebarBackground, a 1-wide bottom border in
// sidebarBorderColor, padding 20/12/8/12) with the wide row layout in a window of at least 840
// logical pixels and the compact column layout below, then 20 of space. Its dismiss button hides
// it and remembers that for the page in the preferences; a dismissed card takes no space at
// all (0 × 0), so the page does not jump. The store answers at once, so a dismissed card is
// never shown first.
//
// Sheet form (`inSheet`): the compact layout with padding 20/8/20/0, no band, no dismiss
// button, shown whatever the stored choice says.
class PageIntroCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kExpandedWidth = 840;

    struct Params {
        QString pageId;
        QString title;
        QString description;
        // A lead-in read before the title ("What is on your" before "Calendar"); a blank one
        // counts as none.
        std::optional<QString> eyebrow;
        // Shown after "e.g., "; a blank one counts as none.
        std::optional<QString> example;
        bool inSheet = false;
    };

    explicit PageIntroCard(Params params, QWidget* parent = nullptr);

    [[nodiscard]] const Params& params() const { return m_params; }
    // False once the inline card is dismissed (now or on an earlier visit).
    [[nodiscard]] bool isShowingContent() const;
    // True while the wide row layout is shown.
    [[nodiscard]] bool isWideLayout() const { return m_wide; }
    // Null in the sheet form and while nothing is shown.
    [[nodiscard]] QWidget* dismissButton() const { return m_dismiss; }
    [[nodiscard]] QWidget* content() const { return m_content; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void dismiss();
    void followWindowWidth();
    [[nodiscard]] bool wantsWide() const;
    [[nodiscard]] QWidget* buildTitleStack() const;
    [[nodiscard]] QWidget* buildDescription() const;
    [[nodiscard]] QWidget* buildIcon() const;
    [[nodiscard]] QWidget* buildDismissButton();
    [[nodiscard]] QWidget* buildWide();
    [[nodiscard]] QWidget* buildCompact(bool withDismiss);
    void applyMetrics();

    Params m_params;
    bool m_dismissed = false;
    bool m_wide = false;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_dismiss = nullptr;
};
