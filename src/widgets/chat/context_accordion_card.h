#pragma once

#include "theme/app_icons.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ElegantCard;
class InkTapSurface;
class QVBoxLayout;
class RotatingChevron;
class StyledTextLabel;

// The collapsible card at the head of a conversation that says where it came from: a standard
// card without inner padding, 16 in from the sides and 8 above and below, holding a header row
// (leading icon, text, a chevron that turns half a turn over 160 ms) and, when expanded, a faint
// divider and the body. Starts collapsed; tapping the header (or Enter / Space on it) flips it.
// The body is made the first time the card opens.
class ContextAccordionCard : public QWidget {
    Q_OBJECT
public:
    using BodyBuilder = std::function<QWidget*()>;

    ContextAccordionCard(const AppIcon& icon, const QString& headerText, BodyBuilder body,
                         QWidget* parent = nullptr);
    ~ContextAccordionCard() override;

    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void toggle() { setExpanded(!m_expanded); }

    [[nodiscard]] QString headerText() const;
    [[nodiscard]] InkTapSurface* header() const { return m_header; }
    // Null until the card first opens.
    [[nodiscard]] QWidget* body() const { return m_body; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    ElegantCard* m_card = nullptr;
    InkTapSurface* m_header = nullptr;
    StyledTextLabel* m_headerLabel = nullptr;
    RotatingChevron* m_chevron = nullptr;
    QWidget* m_divider = nullptr;
    QPointer<QWidget> m_body;
    BodyBuilder m_buildBody;
    bool m_expanded = false;
};
