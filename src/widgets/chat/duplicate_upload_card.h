#pragma once

#include "models/existing_document_match.h"
#include "state/duplicate_upload_resolver.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ElegantRadioRow;
class IndeterminateSpinner;
class InkTapSurface;
class PrimaryButton;
class StyledTextLabel;
class TextActionButton;

// The sheet's content when a staged file is one the user already has: "You've already got this
// one.", the stored copy's row (a tap opens it), the choices ("Read it again" only when the
// stored copy's first reading failed), Cancel and Confirm. Confirm runs the confirm callback
// with the chosen choice and closes the sheet when it succeeds; a failure keeps the sheet open
// with the error text and the buttons enabled again.
class DuplicateUploadCard final : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(QWidget* context)>;
    // Throws to report failure.
    using Confirm = std::function<QCoro::Task<void>(DuplicateResolutionChoice)>;

    static inline const QString kConfirmError = QStringLiteral(
        "That didn't work \u2014 try again, or pick \"Use the one I have\" instead.");

    DuplicateUploadCard(ExistingDocumentMatch existing, Open onOpen, Confirm onConfirm,
                        QWidget* parent = nullptr);

    [[nodiscard]] DuplicateResolutionChoice choice() const { return m_choice; }
    void choose(DuplicateResolutionChoice choice);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    // The choices offered, in order.
    [[nodiscard]] QList<DuplicateResolutionChoice> offeredChoices() const;

    QCoro::Task<void> confirm();

    [[nodiscard]] PrimaryButton* confirmButton() const { return m_confirm; }
    [[nodiscard]] TextActionButton* cancelButton() const { return m_cancel; }
    [[nodiscard]] InkTapSurface* fileRow() const { return m_fileRow; }
    [[nodiscard]] ElegantRadioRow* choiceRow(DuplicateResolutionChoice choice) const;
    // Shown in place of Confirm's label while busy.
    [[nodiscard]] IndeterminateSpinner* confirmSpinner() const { return m_spinner; }

Q_SIGNALS:
    // The sheet should close (Cancel, or a confirmed choice).
    void closeRequested();

private:
    void refresh();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ExistingDocumentMatch m_existing;
    Open m_onOpen;
    Confirm m_onConfirm;
    DuplicateResolutionChoice m_choice = DuplicateResolutionChoice::useExisting;
    bool m_busy = false;
    std::optional<QString> m_error;

    InkTapSurface* m_fileRow = nullptr;
    QList<std::pair<DuplicateResolutionChoice, ElegantRadioRow*>> m_rows;
    StyledTextLabel* m_errorLabel = nullptr;
    TextActionButton* m_cancel = nullptr;
    PrimaryButton* m_confirm = nullptr;
    IndeterminateSpinner* m_spinner = nullptr;
};
