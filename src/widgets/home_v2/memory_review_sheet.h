#pragma once

#include "models/home_widget_preview_item.h"
#include "state/dashboard/home_card_requests.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

#include "theme/ui/elegant/elegant_text_field.h"
class StyledTextLabel;
class TextActionButton;
namespace DecisionSheetParts {
class BusyPrimaryButton;
}

// What the memory review sheet closed with; a dismissed sheet gives nothing.
enum class MemoryReviewResult { approved, rejected };

// "Keep this?": one memory capture that waits as a pending action, kept as proposed, kept as
// edited, or discarded through the home cards' requests. While a request runs every button is
// disabled and a second press sends nothing; a failure keeps the sheet open with what was typed and
// says so under the capture. Lives inside the sheet route that shows it.
class MemoryReviewSheet final : public QWidget {
    Q_OBJECT
public:
    struct Capture {
        QString pendingActionId;
        QString title;
        QString content;
        std::optional<QString> subjectName = {};
    };

    // `requests` decides the capture (none: every decision fails).
    MemoryReviewSheet(Capture capture, std::shared_ptr<const HomeCardRequests> requests,
                      QWidget* parent = nullptr);
    ~MemoryReviewSheet() override;

    // "<subject> · From our chats", or "From our chats" without a subject that is not blank.
    [[nodiscard]] static QString headerText(const std::optional<QString>& subjectName);
    // The text a keep sends as an edit: the typed text trimmed while editing, unless it is
    // blank or only differs from the proposed text by surrounding blanks.
    [[nodiscard]] static std::optional<QString> editedText(bool editing, const QString& typed,
                                                           const QString& content);
    // The captured text of a card row: its meta's "content", else its subtitle, else its title.
    [[nodiscard]] static QString contentOf(const HomeWidgetPreviewItem& item);
    [[nodiscard]] static std::optional<QString> subjectOf(const HomeWidgetPreviewItem& item);

    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    // The edit field; null until editing first starts.
    [[nodiscard]] ElegantTextField* field() const { return m_field; }
    // The button of that accessible name ("Discard", "Edit", "Cancel", "Save", "Save edits").
    [[nodiscard]] QWidget* button(const QString& name) const;

    void toggleEditing();
    QCoro::Task<void> save();
    QCoro::Task<void> discard();

private:
    void refresh();

    Capture m_capture;
    std::shared_ptr<const HomeCardRequests> m_requests;
    bool m_editing = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    StyledTextLabel* m_text = nullptr;
    QPointer<ElegantTextField> m_field;
    StyledTextLabel* m_errorLine = nullptr;
    TextActionButton* m_discard = nullptr;
    TextActionButton* m_toggle = nullptr;
    DecisionSheetParts::BusyPrimaryButton* m_save = nullptr;
    class QVBoxLayout* m_captureSlot = nullptr;
};

// Opens "Keep this?" over `context`'s window (a scrollable elegant sheet) and completes with
// the decision, or nothing when the sheet was dismissed.
QCoro::Task<std::optional<MemoryReviewResult>>
showMemoryReviewSheet(QWidget* context, QString content, QString pendingActionId, QString title,
                      std::optional<QString> subjectName,
                      std::shared_ptr<const HomeCardRequests> requests);
