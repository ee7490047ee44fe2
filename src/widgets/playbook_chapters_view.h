#pragma once

#include <QString>
#include <QWidget>

class ElegantAccordion;

// A playbook (markdown advice) as its introduction and one collapsible chapter per line that
// begins with "## ", the first chapter open. Without chapters it shows the introduction, or the
// whole text when the introduction is empty. Stateless: built from the text, reports nothing.
class PlaybookChaptersView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kChapterGap = 12;
    static constexpr double kIntroGap = 12;

    explicit PlaybookChaptersView(const QString& markdown, QWidget* parent = nullptr);

    // Whether `markdown` has a chapter heading, without building anything.
    [[nodiscard]] static bool hasChapters(const QString& markdown);

    [[nodiscard]] QList<ElegantAccordion*> chapters() const { return m_chapters; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    QList<ElegantAccordion*> m_chapters;
};
