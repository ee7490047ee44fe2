#pragma once

#include "theme/ui/elegant/surfaces/elegant_tone.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class TopBarIconButton;

// One input stream of the sources page: its status chip, heading, description, cadence line,
// anchor and last error, and, opened, the detail grid. A click (or Enter) opens or closes it;
// "Manage" hands its anchor to the page for the row menu. Takes plain data.
class InputStreamCard final : public QWidget {
    Q_OBJECT
public:
    struct Data {
        QString statusLabel;
        ElegantTone statusTone = ElegantTone::neutral;
        QString heading;
        QString description;
        QString cadenceLine;
        // "Watching: Acme" or "Anchored to a subject"; none without a subject.
        std::optional<QString> anchored;
        // Only for a failing stream with an error.
        std::optional<QString> lastError;
        bool expanded = false;
        QList<QPair<QString, QString>> details;
        // An action of this stream runs: "Manage" is disabled.
        bool busy = false;
    };
    struct Intents {
        std::function<void()> toggle;
        std::function<void(QWidget* anchor)> openMenu;
    };

    InputStreamCard(Data data, Intents intents, QWidget* parent = nullptr);

    [[nodiscard]] TopBarIconButton* manageButton() const { return m_manage; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Intents m_intents;
    TopBarIconButton* m_manage = nullptr;
};
