#pragma once

#include <QString>
#include <QWidget>

#include <qcorotask.h>

class QPlainTextEdit;

// The editor of the research context, what the assistant keeps about the user. Saves itself:
// "Save" sends PUT "/user/profile" with {"researchContext": text} and tells the outcome in a
// toast ("Research context saved", or "Failed to save" / "Please try again.").
class ResearchContextPage final : public QWidget {
    Q_OBJECT
public:
    explicit ResearchContextPage(QString text, QWidget* parent = nullptr);
    ~ResearchContextPage() override;

    // Pushes the editor onto the page stack around `context`; completes when it closes (at once
    // without a page stack).
    static QCoro::Task<void> open(QWidget* context, QString text);

    [[nodiscard]] QString text() const;
    QCoro::Task<void> save();

Q_SIGNALS:
    // Emitted once, when the page closes or is destroyed first.
    void closed();

private:
    void finish();

    QPlainTextEdit* m_editor = nullptr;
    bool m_saving = false;
    bool m_finished = false;
};
