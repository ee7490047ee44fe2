#pragma once

#include "models/memory_note.h"
#include "state/notes/memory_controllers.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "theme/ui/elegant/elegant_text_field.h"
class ButtonBusyRing;
class PageStates;
class ScreenFrame;
class QVBoxLayout;

// The earlier versions of one rule, in the "Earlier versions" sheet.
class MemoryHistorySheet final : public QWidget {
    Q_OBJECT
public:
    explicit MemoryHistorySheet(std::unique_ptr<MemoryHistoryController> controller,
                                QWidget* parent = nullptr);
    ~MemoryHistorySheet() override;

    [[nodiscard]] MemoryHistoryController& controller() const { return *m_controller; }

private:
    void sync();

    std::unique_ptr<MemoryHistoryController> m_controller;
    QVBoxLayout* m_layout = nullptr;
};

// The "Rule details" sheet: the rule's title and text, saved or forgotten. Closes with true once
// the service took the change.
class PlaybookRuleSheet final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Required; the sheet takes it over.
        std::unique_ptr<PlaybookRuleController> controller;
        // Asks before forgetting; default: the design system's confirmation.
        std::function<QCoro::Task<bool>(QWidget* context)> confirmForget;
        // Closes the sheet with the result; default: the sheet's route.
        std::function<void(bool changed)> close;
    };

    explicit PlaybookRuleSheet(Environment environment, QWidget* parent = nullptr);
    ~PlaybookRuleSheet() override;

    [[nodiscard]] PlaybookRuleController& controller() const { return *m_env.controller; }
    [[nodiscard]] ElegantTextField* titleField() const { return m_title; }
    [[nodiscard]] ElegantTextField* contentField() const { return m_content; }

    void save();
    void forget();

private:
    void sync();

    Environment m_env;
    ElegantTextField* m_title = nullptr;
    ElegantTextField* m_content = nullptr;
    QWidget* m_error = nullptr;
    QWidget* m_saveButton = nullptr;
    QWidget* m_forgetButton = nullptr;
    ButtonBusyRing* m_saveBusy = nullptr;
};

// "Memory": what the assistant keeps, in four sections (caught from chat, rules, topic briefs,
// daily briefs), searched on the service at the next load. A caught item opens the review sheet,
// a brief reads in a sheet, a rule opens its edit sheet, and a rule's history chip its earlier
// versions.
class MemoryPage final : public QWidget {
    Q_OBJECT
public:
    enum class RowKind { playbook, brief, pendingReview };

    struct Environment {
        // Required; the page takes it over.
        std::unique_ptr<MemoryController> controller;
        // The review sheet of an item caught in chat; true when kept or discarded.
        std::function<QCoro::Task<bool>(QWidget* context, MemoryNote item)> review;
    };

    explicit MemoryPage(Environment environment, QWidget* parent = nullptr);
    ~MemoryPage() override;

    [[nodiscard]] MemoryController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] ElegantTextField* searchField() const { return m_search; }

    // Loads with the search field's text.
    void reload();
    void openItem(const MemoryNote& item, RowKind kind);
    void openHistory(const MemoryNote& item);

private:
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildRow(const MemoryNote& item, RowKind kind);

    std::unique_ptr<MemoryController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QPointer<ElegantTextField> m_search;
    QString m_typed;
};
