#pragma once

#include "models/team_invite.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ElegantTextField;
class PrimaryButton;
class QVBoxLayout;
class StyledTextLabel;
class TextActionButton;

// "Who else should be in on this?": one row per colleague (an e-mail address and a role, Editor
// at first), checked locally, then sent in one request; or skipped, which sends an empty list.
// The host hears the reply through onDone and leaves the step (the card stays busy until then).
// When the reply says that some invitation mails did not go out, the card says so in a toast
// before it hands over.
class TeamInvitesCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kRowsNeedFixing = "Some rows need fixing";
    static constexpr auto kSaveFailed = "Couldn't save invites — try again.";
    static constexpr auto kSkipFailed = "Couldn't skip — try again.";

    // Sends the invitations in one request and gives the reply; throws when it fails.
    using SaveInvites = std::function<QCoro::Task<TeamInvitesSaveResult>(QList<TeamInvite>)>;

    TeamInvitesCard(std::function<void(const TeamInvitesSaveResult&)> onDone, SaveInvites save,
                    QWidget* parent = nullptr);
    ~TeamInvitesCard() override;

    [[nodiscard]] int rowCount() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] ElegantTextField* emailField(int row) const;
    [[nodiscard]] QWidget* roleChip(int row) const;
    [[nodiscard]] QWidget* removeButton(int row) const;
    [[nodiscard]] QString rowError(int row) const;
    [[nodiscard]] TeamInviteRole rowRole(int row) const;
    [[nodiscard]] const std::optional<QString>& cardError() const { return m_error; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] PrimaryButton* sendButton() const { return m_send; }
    [[nodiscard]] TextActionButton* skipButton() const { return m_skip; }

    void addRow();
    void removeRow(int row);
    void setRole(int row, TeamInviteRole role);
    void submit();
    void skip();

    // The invitations of the rows, or none when a row needs fixing (each row's error is set).
    struct Row {
        QString email;
        TeamInviteRole role = TeamInviteRole::editor;
        QString error;
    };
    [[nodiscard]] static std::optional<QList<TeamInvite>> collect(QList<Row>& rows);

private:
    QCoro::Task<void> send(QList<TeamInvite> invites, QString failureText);
    void syncRowsFromFields();
    void rebuildRows();
    void refresh();
    void openRoleMenu(int row);

    std::function<void(const TeamInvitesSaveResult&)> m_onDone;
    SaveInvites m_save;
    QList<Row> m_rows{Row{}};
    bool m_busy = false;
    std::optional<QString> m_error;

    QVBoxLayout* m_rowsLayout = nullptr;
    QList<QWidget*> m_rowWidgets;
    QList<ElegantTextField*> m_fields;
    QList<QWidget*> m_chips;
    QList<QWidget*> m_removes;
    StyledTextLabel* m_errorLine = nullptr;
    PrimaryButton* m_send = nullptr;
    TextActionButton* m_skip = nullptr;
    TextActionButton* m_add = nullptr;
};
