#pragma once

#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class QPlainTextEdit;

// The full-page editor of one instruction text, in the form its openers use: "Save" closes the
// page and hands the text back; leaving with unsaved changes asks whether to save first (save
// hands the text back, discard hands nothing back, cancel stays).
class InstructionsPage final : public QWidget {
    Q_OBJECT
public:
    InstructionsPage(QString title, QString text, QWidget* parent = nullptr);
    ~InstructionsPage() override;

    // Pushes the editor onto the page stack around `context` and completes when it closes:
    // with the text when the user saved, with nothing otherwise. Nothing at once without a
    // page stack.
    [[nodiscard]] static QCoro::Task<std::optional<QString>> open(QWidget* context, QString title,
                                                                  QString text);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] bool hasUnsavedChanges() const;
    // "Save": closes the page with the current text.
    void save();
    // The back control's steps: nothing to lose leaves at once, else the unsaved-changes question.
    void handleBackPress();

Q_SIGNALS:
    // Emitted once, when the page closes or is destroyed first.
    void closed(std::optional<QString> text);

private:
    void finish(std::optional<QString> text);
    QCoro::Task<void> askBeforeLeaving();

    QString m_savedText;
    QPlainTextEdit* m_editor = nullptr;
    bool m_finished = false;
};
