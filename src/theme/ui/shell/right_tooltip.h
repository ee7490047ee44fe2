#pragma once

#include "theme/ui/overlay_host.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QEvent;

// The hover label of the rail and the top bars, attached to `child` (its parent, so it dies
// with it). The pointer resting on the child for kShowDelayMs shows the message in the window's
// overlay, 8 logical pixels to the right of the child and centred on its height; leaving hides
// it at once, so passing quickly across a row of controls shows none. The label takes no
// pointer input and follows the child when it moves. An empty message attaches nothing.
class RightTooltip final : public QObject {
    Q_OBJECT
public:
    static constexpr int kShowDelayMs = 400;
    static constexpr double kGap = 8;

    RightTooltip(QWidget* child, QString message);
    ~RightTooltip() override;

    // An empty message hides a shown label and stops the hover handling.
    void setMessage(const QString& message);
    [[nodiscard]] const QString& message() const { return m_message; }

    [[nodiscard]] bool isShown() const { return m_entry != nullptr; }
    // The shown label, or null.
    [[nodiscard]] QWidget* label() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void hide();

    QPointer<QWidget> m_child;
    QString m_message;
    QTimer m_timer;
    QPointer<OverlayHost::Entry> m_entry;
};
