#pragma once

#include "models/update_info.h"

#include <QWidget>

#include <functional>
#include <optional>

class PrimaryButton;
class StyledTextLabel;
class QVBoxLayout;

// The screen that replaces every page while a required update is pending: on the page
// background, a scrollable centred column (32 at the sides, 24 above and below) with the
// update emblem, the heading, the explanation (naming the version when the update has one),
// the release notes in a card when there are any, and "Check for Update", which starts the
// update each time it is pressed. Its only way out is a completed update.
//
// Built for a required update whose build is not above the running one (refused), it says so
// instead, and its button "Continue" lets the user go on with the running build.
class ForceUpdateBlocker final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxColumnWidth = 480;

    // The refused required offer: its version and the running one.
    struct NothingNewer {
        QString offered;
        QString running;
    };

    explicit ForceUpdateBlocker(std::optional<UpdateInfo> update, QWidget* parent = nullptr);
    explicit ForceUpdateBlocker(NothingNewer refused, QWidget* parent = nullptr);

    void setUpdate(std::optional<UpdateInfo> update);

    // The explanation for `update` (with or without its version).
    [[nodiscard]] static QString explanation(const std::optional<UpdateInfo>& update);
    // The explanation of a refused offer.
    [[nodiscard]] static QString explanation(const NothingNewer& refused);

    // Whether it says that nothing newer is on offer.
    [[nodiscard]] bool isNothingNewer() const { return m_nothingNewer; }

    [[nodiscard]] StyledTextLabel* heading() const { return m_heading; }
    [[nodiscard]] StyledTextLabel* explanationLabel() const { return m_explanation; }
    // Null without release notes.
    [[nodiscard]] QWidget* notesBox() const { return m_notes; }
    [[nodiscard]] PrimaryButton* updateButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ForceUpdateBlocker(const QString& heading, const QString& action,
                       std::function<void()> onAction, QWidget* parent);

    bool m_nothingNewer = false;
    StyledTextLabel* m_heading = nullptr;
    StyledTextLabel* m_explanation = nullptr;
    QVBoxLayout* m_notesSlot = nullptr;
    QWidget* m_notes = nullptr;
    PrimaryButton* m_button = nullptr;
};
