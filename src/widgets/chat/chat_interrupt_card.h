#pragma once

#include "theme/control_styles.h"

#include <QString>
#include <QWidget>

#include <functional>

class DecoratedTapSurface;

// The approval card of an interrupt that needs only a yes or a no: "APPROVAL NEEDED", the
// interrupt's text, a hairline, and "Approve" / "Decline" side by side. A press hands the
// interrupt id and "APPROVE" or "REJECT" to onAction at once; the card keeps no state (the
// chat refuses an answer while a turn is running).
class ChatInterruptCard final : public QWidget {
    Q_OBJECT
public:
    using ActionCallback = std::function<void(const QString& interruptId, const QString& action)>;

    static constexpr double kRadius = CardStyles::approval.radius;
    static constexpr double kButtonHeight = 40;

    ChatInterruptCard(QString content, QString interruptId, ActionCallback onAction,
                      QWidget* parent = nullptr);

    [[nodiscard]] const QString& interruptId() const { return m_interruptId; }
    [[nodiscard]] DecoratedTapSurface* approveButton() const { return m_approve; }
    [[nodiscard]] DecoratedTapSurface* declineButton() const { return m_decline; }
    // Null when the trimmed content is empty.
    [[nodiscard]] QWidget* contentView() const { return m_content; }

private:
    void handleApprove();
    void handleDecline();
    [[nodiscard]] QWidget* buildMainButtons();
    [[nodiscard]] DecoratedTapSurface* buildActionButton(bool primary, const QString& label,
                                                         std::function<void()> handler);

    QString m_interruptId;
    ActionCallback m_onAction;
    DecoratedTapSurface* m_approve = nullptr;
    DecoratedTapSurface* m_decline = nullptr;
    QWidget* m_content = nullptr;
};
