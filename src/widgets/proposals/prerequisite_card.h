#pragma once

#include "widgets/proposals/prerequisite_card_state.h"
#include "widgets/proposals/prerequisite_connect_tile.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class PrerequisiteConnectState;
class QVBoxLayout;

// What every prerequisite card does around its kind's rows: it counts as showing its state
// while it exists, and every rebuild puts a fresh frame in place of the old one, filled by the
// kind, keeping a keyboard user's place. A kind with a connect tile redraws whenever its state
// changes. A kind subclasses it, fills the frame and calls rebuild() at the end of its own
// constructor.
class PrerequisiteCard : public QWidget {
    Q_OBJECT
public:
    static inline const QString kAccountsRoute = QStringLiteral("/settings/accounts");

    ~PrerequisiteCard() override;

protected:
    // The texts of a connect tile in each of its phases.
    struct ConnectTexts {
        QString idle;
        QString connecting;
        QString connected;
    };

    // `connectState` is the same state when the kind connects in place, else null.
    PrerequisiteCard(const QString& objectName, const QString& frameName,
                     std::shared_ptr<PrerequisiteCardState> state,
                     PrerequisiteConnectState* connectState, QWidget* parent);

    // Draws the card again. The old frame may hold the control that runs this: it leaves the
    // tree now and is deleted later.
    void rebuild();
    // The kind's rows, header first, into the frame's column.
    virtual void fill(QVBoxLayout* column) = 0;
    // Asked before fill() while the old frame holds the focus (`focused`); what it returns runs
    // once the new frame is in place.
    [[nodiscard]] virtual std::function<void()> keepFocus(QWidget* focused) = 0;

    // The connect tile (its text by the state's phase), 8 px under it the note on "Save for
    // later" (about `noteLabel`), and the failure line while the state shows it. `tile` gets the
    // new tile; `onTap` runs on a tap while idle.
    [[nodiscard]] QWidget* connectBlock(const PrerequisiteConnectState& state,
                                        const ConnectTexts& texts,
                                        const std::optional<QString>& noteLabel,
                                        std::function<void()> onTap,
                                        QPointer<PrerequisiteConnectTile>& tile);
    // Starts connecting `service` in place when it has an in-place connection; false when it
    // has none.
    bool startInPlaceConnect(PrerequisiteConnectState& state, const QString& service);

private:
    QString m_frameName;
    std::shared_ptr<PrerequisiteCardState> m_state;
    QPointer<QWidget> m_card;
};
