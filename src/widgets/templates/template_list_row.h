#pragma once

#include "models/message_template.h"
#include "theme/ui/elegant_popup_menu.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class StyledTextLabel;
class TopBarIconButton;

// The status of a message template as a pill with a small semi-bold label: the label given, else
// the status's own. A rejected template with a reason carries the reason as its tooltip; a
// status tooltip, when given, goes around that and is the one shown (outermost). Tooltips are
// plain text.
class TemplateStatusChip final : public QWidget {
    Q_OBJECT
public:
    TemplateStatusChip(MessageTemplateStatus status, std::optional<QString> rejectionReason,
                       std::optional<QString> label = std::nullopt,
                       std::optional<QString> tooltip = std::nullopt, QWidget* parent = nullptr);

    [[nodiscard]] QString label() const;
    // Innermost first: the reason of a rejection, then the status tooltip.
    [[nodiscard]] const QStringList& tooltipLayers() const { return m_tooltips; }
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor labelColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MessageTemplateStatus m_status;
    StyledTextLabel* m_label = nullptr;
    QStringList m_tooltips;
};

// One template in a template list: its name (one line, the full name on hover) over a subtitle,
// the status chip and the row's menu ("Edit", "Remove"). Rows at odd positions get a faint tint.
// Stateless: the page builds a new row when the template changes.
class TemplateListRow final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        MessageTemplate messageTemplate;
        bool alternate = false;
        QString subtitle;
        std::optional<QString> statusLabel;
        std::optional<QString> statusTooltip;
        // Whether the menu's "Edit" can be chosen.
        bool editable = false;
        std::function<void()> onEdit;
        std::function<void()> onDelete;
    };

    explicit TemplateListRow(Params params, QWidget* parent = nullptr);

    [[nodiscard]] const MessageTemplate& messageTemplate() const
    {
        return m_params.messageTemplate;
    }
    [[nodiscard]] bool isAlternate() const { return m_params.alternate; }
    [[nodiscard]] TemplateStatusChip* chip() const { return m_chip; }
    [[nodiscard]] TopBarIconButton* menuButton() const { return m_menu; }
    // The entries the menu opens with, "edit" then "delete".
    [[nodiscard]] QList<ElegantPopupItem> menuEntries() const;
    // Runs an entry as a choice in the menu would ("edit" does nothing while disabled).
    void choose(const QString& entry);

private:
    Params m_params;
    TemplateStatusChip* m_chip = nullptr;
    TopBarIconButton* m_menu = nullptr;
};
