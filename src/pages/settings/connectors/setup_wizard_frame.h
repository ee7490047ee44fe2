#pragma once

#include "state/settings/key_setup_submission.h"
#include "theme/app_icons.h"
#include "theme/control_styles.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AppScaffold;
class ElegantTextField;
class PrimaryButton;
class QHBoxLayout;
class QVBoxLayout;
class QVariantAnimation;
class StyledTextLabel;
class TextActionButton;

// The pager of a set-up wizard: one page per step, side by side, only the current one shown.
// It cannot be swiped; only setPage() moves it, sliding over kSlideMs with an ease-out cubic
// curve, and it reports settled() with the page it came to rest on.
class SetupStepPager final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 220;

    explicit SetupStepPager(QWidget* parent = nullptr);

    // Takes `page` over; pages keep the order they were added in.
    void addPage(QWidget* page);
    // Replaces page `index` (and deletes the old one).
    void replacePage(int index, QWidget* page);
    void setPage(int index);
    [[nodiscard]] int page() const { return m_target; }
    [[nodiscard]] int count() const { return static_cast<int>(m_pages.size()); }
    [[nodiscard]] QWidget* pageAt(int index) const;
    [[nodiscard]] bool isSliding() const;

Q_SIGNALS:
    void settled(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<QPointer<QWidget>> m_pages;
    int m_target = 0;
    double m_position = 0;
    QVariantAnimation* m_slide = nullptr;
};

// One segment of a set-up wizard's progress bar: a 4 px pill in the accent while `reached`
// says so, else in the light border.
class SetupProgressSegment final : public QWidget {
public:
    SetupProgressSegment(std::function<bool()> reached, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool()> m_reached;
};

// The strip of a wizard's bottom bar: a hairline in the light border along its top.
class SetupBottomStrip final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The frame every key-based set-up wizard shares: the page frame with the wizard's title, a
// progress bar of one 4 px segment per step, the step pager, and a bottom bar with "Back" (after
// step 0, disabled while submitting) and one primary action ("Continue" on step 0, the submit
// label on the entry step, enabled only while canSubmit() and not submitting). The last step is
// the done step: it has no bottom bar, and its "Back to settings" closes the page with true.
// Leaving any other way gives no result.
//
// A member builds its steps with the helpers below and calls refresh() after every edit.
class SetupWizardFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSegmentHeight = 4;

    struct Labels {
        QString title;
        // The entry step's primary action and its label while submitting.
        QString submit;
        QString submitting;
        // The line under the spinner while submitting.
        QString busyLine;
    };

    ~SetupWizardFrame() override;

    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] int stepCount() const { return m_pager->count(); }
    [[nodiscard]] bool isSubmitting() const { return m_submission.isSubmitting(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    // True once "Back to settings" was pressed; nothing otherwise.
    [[nodiscard]] std::optional<bool> result() const { return m_result; }
    [[nodiscard]] virtual bool canSubmit() const = 0;

    // What the bottom bar shows on a step: nothing at all, or "Back" (when asked for) and the
    // primary button with its label; a primary action without `onPress` is disabled.
    struct BarAction {
        bool shown = true;
        bool back = false;
        bool backEnabled = true;
        QString label;
        std::function<void()> onPress;
    };

    // Shows step n (0 to the step count − 1; other values change nothing): the step changes at
    // once, the pager slides to it.
    void go(int n);

    // Closes the route of `page` when it is on top of its navigator.
    static void popRoute(QWidget* page);

    // The parts, for tests and pictures.
    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] SetupStepPager* pager() const { return m_pager; }
    [[nodiscard]] QList<QWidget*> progressSegments() const;
    // Whether segment i is drawn in the accent.
    [[nodiscard]] bool isSegmentReached(int index) const { return index <= m_step; }
    [[nodiscard]] QWidget* bottomBar() const { return m_bottomBar; }
    // Null on step 0 and on the done step.
    [[nodiscard]] TextActionButton* backButton() const;
    [[nodiscard]] PrimaryButton* primaryButton() const;
    // The error box and the busy block of the current step (of the first step that has them
    // when the current one has none).
    [[nodiscard]] QWidget* errorBox() const;
    [[nodiscard]] QWidget* busyBlock() const;

Q_SIGNALS:
    // "Back to settings": the page closes with true.
    void finished(bool result);

protected:
    SetupWizardFrame(Labels labels, QWidget* parent = nullptr);

    // Called by the primary button of the entry step.
    virtual void submit() = 0;
    // The bottom bar of `step`. By default: none on the last (done) step; "Continue" on step 0;
    // else "Back" (disabled while submitting) and the submit label, enabled while canSubmit()
    // and not submitting.
    [[nodiscard]] virtual BarAction barFor(int step) const;

    // The requests of the steps, one at a time; the pending one is the busy flag. A member that
    // runs its own request starts it here and calls refresh() once started and once it ended.
    [[nodiscard]] KeySetupSubmission& submission() { return m_submission; }
    // Rebuilds what follows the state.
    void setError(std::optional<QString> error);

    // The steps, in order; the frame takes them over. Call once.
    void setSteps(const QList<QWidget*>& steps);
    // Replaces a step's page (the done step once its content is known).
    void replaceStep(int index, QWidget* step);
    // Rebuilds what follows the state: progress, bottom bar, busy line and error box.
    void refresh();
    // "Back to settings".
    void closeWithTrue();

    // The entry step's check with the service: the error cleared and `body` posted to the
    // key-setup `path` as the pending submission. Gives the accepted reply's body; a refusal
    // shows errorText(code) in the error box and gives nothing. Gives nothing as well when the
    // page closed meanwhile (its submission is gone), so check the page before touching it.
    using ErrorText = std::function<QString(const std::optional<QString>& code)>;
    [[nodiscard]] QCoro::Task<std::optional<nlohmann::ordered_json>>
    checkCredentials(QString path, nlohmann::ordered_json body, ErrorText errorText);
    // The same for a pasted key saved with "/user-connections" on the API host: true when the
    // service took it; a failure shows the refusal's message, else `fallbackCode`, or the HTTP
    // client's description of the error. False as well when the page closed meanwhile.
    [[nodiscard]] QCoro::Task<bool> saveUserConnection(nlohmann::ordered_json body,
                                                       QString fallbackCode);
    // Puts `doneStep` in the last place and shows it.
    void showDoneStep(QWidget* doneStep);

    // The entry step's spinner with the busy line (the frame's, unless `busyLine` is given;
    // none when `withBusy` is false), then the error box; both follow the state.
    [[nodiscard]] QWidget* entryStatus(std::optional<QString> busyLine = std::nullopt,
                                       bool withBusy = true);
    // checkCredentials(), then on an accepted reply the done step that `doneStepFor` builds from
    // the reply's body, shown in the last place. Nothing more when the check failed or the page
    // closed meanwhile.
    [[nodiscard]] QCoro::Task<void>
    checkThenFinish(QString path, nlohmann::ordered_json body, ErrorText errorText,
                    std::function<QWidget*(const nlohmann::ordered_json& accepted)> doneStepFor);
    // Whether `key` of the reply `body` is the boolean false; absent or of another type, it is not.
    [[nodiscard]] static bool saysFalse(const nlohmann::ordered_json& body, const char* key);
    // An entry field (inputField()) with `objectName` and `accessibleName`; every edit refreshes
    // the wizard.
    [[nodiscard]] ElegantTextField* watchedField(const QString& hint, const char* objectName,
                                                 const QString& accessibleName,
                                                 bool secret = false);

    // A done step centred on the page: a 48 px icon in the colour of `role`, the heading, a
    // centred sentence and "Back to settings".
    [[nodiscard]] QWidget* centredDoneStep(const AppIcon& icon, ColorRole role,
                                           const QString& title, const QString& sentence);
    // The done step of a check that saved the credentials: the accent tick with `done`, or, when
    // the service could not finish wiring them (`partial`), the alert in the error red with
    // `partialDone`.
    struct DoneTexts {
        QString title;
        QString sentence;
    };
    [[nodiscard]] QWidget* savedDoneStep(bool partial, const DoneTexts& done,
                                         const DoneTexts& partialDone);

public:
    // Step builders, shared with the cloud connect scaffold. A step is a scrolling column of
    // its own.
    [[nodiscard]] static QWidget* scrollingStep(QWidget* content);
    [[nodiscard]] static QVBoxLayout* stepColumn(QWidget* content);
    [[nodiscard]] static QWidget* heading(const QString& text);
    [[nodiscard]] static QWidget* lead(const QString& text);
    [[nodiscard]] static QWidget* numberedStep(int number, const QString& title,
                                               const QString& detail, bool isLast = false);
    [[nodiscard]] static QWidget* fieldLabel(const QString& text);
    // An entry step: the heading, the lead, each field under its label (placed with its
    // alignment), then the widgets `after` (a note, the status block).
    struct LabelledField {
        QString label;
        QWidget* field = nullptr;
        Qt::Alignment alignment = {};
    };
    [[nodiscard]] static QWidget* entryStep(const QString& title, const QString& leadText,
                                            const QList<LabelledField>& fields,
                                            const QList<QWidget*>& after);
    // An instructions step: the heading, the lead, the instructions numbered from 1 (the last
    // marked as such) and, when given, a note card under them.
    struct Instruction {
        QString title;
        QString detail;
    };
    struct Note {
        AppIcon icon;
        QString text;
    };
    [[nodiscard]] static QWidget* instructionsStep(const QString& title, const QString& leadText,
                                                   const QList<Instruction>& instructions,
                                                   const std::optional<Note>& note = std::nullopt);
    // A field with the wizard's decoration; `secret` masks every character as "•".
    [[nodiscard]] static ElegantTextField* inputField(const QString& hint, bool secret = false);
    // The card under the instructions: an icon and one line on how the credentials are kept.
    [[nodiscard]] static QWidget* noteCard(const AppIcon& icon, const QString& text);
    // Lays out the row of a bottom bar: "Back" while `wantsBack` (made once and kept while wanted,
    // so that keyboard focus survives typing; `onBack` runs on a press, none disables it), a
    // stretch, then the primary button (made once) with `label`, named after it, and `onPress`
    // (none disables it). The buttons are made in `parent`.
    static void layBottomBar(QHBoxLayout* row, QWidget* parent, QPointer<TextActionButton>& back,
                             QPointer<PrimaryButton>& primary, bool wantsBack,
                             std::function<void()> onBack, const QString& label,
                             std::function<void()> onPress);
    // An alert icon and a text in the colour of `role` on a tint of it (used for errors and
    // notes).
    [[nodiscard]] static QWidget* tintedBox(const AppIcon& icon, const QString& text,
                                            ColorRole role, double alpha = 0.08,
                                            QWidget* parent = nullptr);

protected:
    [[nodiscard]] PrimaryButton* closingButton();

private:
    void rebuildBottomBar();
    // The status block of the current step, else the first one.
    struct StatusBlock {
        QPointer<QWidget> busy;
        QPointer<QWidget> errorBox;
        QPointer<StyledTextLabel> errorText;
    };
    [[nodiscard]] const StatusBlock* currentBlock() const;

    Labels m_labels;
    int m_step = 0;
    KeySetupSubmission m_submission;
    std::optional<QString> m_error;
    std::optional<bool> m_result;
    AppScaffold* m_scaffold = nullptr;
    QWidget* m_progress = nullptr;
    QList<QWidget*> m_segments;
    SetupStepPager* m_pager = nullptr;
    QWidget* m_bottomBar = nullptr;
    QPointer<TextActionButton> m_back;
    QPointer<PrimaryButton> m_primary;
    QList<StatusBlock> m_blocks;
};
